#include "BeastHttpEngine.h"

// Boost 1.74's Asio uses std::exchange without including <utility> itself.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;

// The loop an engine thread runs, for handlers that keep work of their own on it.
thread_local asio::io_context* runningLoop = nullptr;

HttpResponse Refusal(int status, const char* reason) {
    return HttpResponse::PlainText(status, reason, true);
}

int Hex(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// Percent escapes and "+" for a space, the way browsers and the game's URL encoder write a query. (Paths go
// through here too; none of the routes holds a "+".)
std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2])));
            i += 2;
        } else if (text[i] == '+') {
            out.push_back(' ');
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Splits the target into its path and its query arguments, each decoded once. A name without "=" has an empty
// value; empty pieces between two "&" carry nothing.
void ParseTarget(std::string_view target, HttpRequest& request) {
    const auto question = target.find('?');
    request.Path = Unescape(target.substr(0, question));
    if (question == std::string_view::npos) {
        return;
    }
    auto query = target.substr(question + 1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const auto piece = query.substr(0, amp);
        if (!piece.empty()) {
            const auto equals = piece.find('=');
            request.Query.emplace_back(Unescape(piece.substr(0, equals)), equals == std::string_view::npos
                                                                              ? std::string()
                                                                              : Unescape(piece.substr(equals + 1)));
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query.remove_prefix(amp + 1);
    }
}

} // namespace

class BeastHttpEngine::Core {
public:
    // Nobody may post to an event loop once it is gone; completions that arrive after the engine stopped are
    // dropped.
    struct Gate {
        std::mutex Mutex;
        bool Open = true;
    };
    struct Loop;
    class Session;

    Core(Settings settings, Handler handler, Finisher finisher);
    ~Core();

    int Bind(const std::string& host, int port);
    bool Listen();
    void Stop();

    Settings settings;
    Handler handler;
    Finisher finisher;
    std::size_t headerParseLimit;
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    std::atomic<std::size_t> open{0};
    std::atomic<int> parked{0};
    std::mutex perIpMutex;
    std::unordered_map<std::string, unsigned> perIp;
    // Declared before the loops: sessions still queued in a loop when it is destroyed reach back to these.
    std::vector<std::unique_ptr<Loop>> loops;

    void Forget(const std::string& remote);

private:
    void Accept();
    void Admit(Loop& loop, tcp::socket socket);

    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::steady_timer> acceptPause;
    std::size_t nextLoop = 0;
    std::mutex stopMutex;
    std::condition_variable stopped;
    bool stopRequested = false;
};

// An event loop and its connections, which only its own thread touches (or the engine, once every thread has
// ended). The set is declared first: connections still queued in the loop when it goes reach back to it.
struct BeastHttpEngine::Core::Loop {
    std::unordered_set<Session*> Sessions;
    asio::io_context Context{1};
};

// One connection: reads a request, answers it, and only then reads the next, so pipelined requests are
// answered in order.
class BeastHttpEngine::Core::Session : public std::enable_shared_from_this<Session> {
public:
    Session(Core& engine, Loop& loop, tcp::socket socket, std::string remote)
        : engine(engine), loop(loop), socket(std::move(socket)), timer(loop.Context),
          buffer(engine.headerParseLimit + 65536), remote(std::move(remote)) {}

    ~Session() {
        loop.Sessions.erase(this);
        engine.Forget(remote);
    }

    void Start() {
        loop.Sessions.insert(this);
        // A new connection must send its first whole request within the request time.
        BeginRequest(SteadyClock::now() + engine.settings.RequestTimeout);
    }

    // Answers a request whose handler completed later; runs on the loop's thread.
    void Deliver(HttpResponse response) {
        auto self = shared_from_this();
        hold.reset();
        if (socket.is_open()) {
            Respond(std::move(response));
        }
    }

    void Close() {
        if (countedParked) {
            countedParked = false;
            --engine.parked;
        }
        Disarm();
        waiting = false;
        timer.cancel();
        beast::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
        hold.reset();
    }

private:
    struct Pending {
        std::mutex Mutex;
        bool Parked = false;
        bool Answered = false;
        std::optional<HttpResponse> Ready;
        std::weak_ptr<Session> Owner;
        asio::io_context::executor_type Executor;
        std::shared_ptr<Gate> EngineGate;

        explicit Pending(asio::io_context::executor_type executor) : Executor(std::move(executor)) {}
    };

    // Closes the connection once the current deadline has passed. Every request moves the deadline a few times;
    // re-arming the timer each time would cancel and queue a wait per move, so the timer is only moved earlier,
    // and a wait that fires before a later deadline sleeps on until that one.
    void Arm(SteadyClock::time_point at) {
        deadline = at;
        if (waiting && timer.expiry() <= at) {
            return;
        }
        Wait(at);
    }

    void Disarm() { deadline = SteadyClock::time_point::max(); }

    void Wait(SteadyClock::time_point at) {
        waiting = true;
        timer.expires_at(at);
        timer.async_wait([self = shared_from_this()](beast::error_code error) {
            // A cancelled wait was replaced by a newer one, or the connection closed.
            if (error) {
                return;
            }
            if (self->deadline <= SteadyClock::now()) {
                self->waiting = false;
                self->Close();
            } else if (self->deadline == SteadyClock::time_point::max()) {
                self->waiting = false;
            } else {
                self->Wait(self->deadline);
            }
        });
    }

    void BeginRequest(SteadyClock::time_point deadline) {
        requestDeadline = deadline;
        request = HttpRequest{};
        request.Remote = remote;
        headChecked = false;
        parser.emplace();
        parser->header_limit(static_cast<std::uint32_t>(engine.headerParseLimit));
        parser->body_limit(engine.settings.PayloadLimit);
        ReadSome();
    }

    // Between requests: no read is pending until the client sends something, and the idle time applies.
    void WaitForRequest() {
        if (buffer.size() > 0) {
            BeginRequest(SteadyClock::now() + engine.settings.RequestTimeout);
            return;
        }
        Arm(SteadyClock::now() + std::chrono::seconds(engine.settings.IdleTimeoutSeconds));
        socket.async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code error) {
            if (error) {
                self->Close();
                return;
            }
            self->BeginRequest(SteadyClock::now() + self->engine.settings.RequestTimeout);
        });
    }

    void ReadSome() {
        // The whole request within its deadline, and no silence longer than the idle time on the way.
        Arm(std::min(requestDeadline, SteadyClock::now() + std::chrono::seconds(engine.settings.IdleTimeoutSeconds)));
        http::async_read_some(socket, buffer, *parser,
                              [self = shared_from_this()](beast::error_code error, std::size_t) { self->Read(error); });
    }

    void Read(beast::error_code error) {
        if (error) {
            Failed(error);
            return;
        }
        if (parser->is_header_done() && !headChecked) {
            headChecked = true;
            if (auto refusal = CheckHead()) {
                Respond(std::move(*refusal));
                return;
            }
        }
        if (!parser->is_done()) {
            ReadSome();
            return;
        }
        Dispatch();
    }

    void Failed(beast::error_code error) {
        if (error == http::error::header_limit) {
            Respond(Refusal(431, "request header fields too large"));
        } else if (error == http::error::body_limit) {
            Respond(Refusal(413, "payload too large"));
        } else if (error.category() == beast::error_code(http::error::end_of_stream).category() &&
                   error != http::error::end_of_stream && error != http::error::partial_message) {
            Respond(Refusal(400, "bad request"));
        } else {
            // The client went away, or its time ran out.
            Close();
        }
    }

    std::optional<HttpResponse> CheckHead() {
        const auto& head = parser->get();
        request.Method = std::string(head.method_string());
        const auto target = head.target();
        ParseTarget(std::string_view(target.data(), target.size()), request);
        std::size_t count = 0;
        // "Name: value\r\n"
        std::size_t bytes = target.size();
        for (const auto& field : head) {
            ++count;
            bytes += field.name_string().size() + field.value().size() + 4;
        }
        if (target.size() > engine.settings.HeaderLimit) {
            return Refusal(414, "request target too long");
        }
        if (count > engine.settings.HeaderCountLimit || bytes > engine.settings.HeaderLimit) {
            return Refusal(431, "request header fields too large");
        }
        if (request.Method != "GET" && request.Method != "HEAD") {
            return Refusal(405, "method not allowed");
        }
        return std::nullopt;
    }

    void Dispatch() {
        // The storage's own timeouts bound the wait from here on.
        Disarm();
        keepAlive = parser->get().keep_alive();
        headOnly = parser->get().method() == http::verb::head;
        // A body is read and dropped: no route takes one.
        parser->get().body().clear();
        auto pending = std::make_shared<Pending>(loop.Context.get_executor());
        pending->Owner = weak_from_this();
        pending->EngineGate = engine.gate;
        BeastHttpEngine::Completion done = [pending](HttpResponse response) {
            std::lock_guard lock(pending->Mutex);
            if (pending->Answered) {
                return;
            }
            pending->Answered = true;
            if (!pending->Parked) {
                pending->Ready = std::move(response);
                return;
            }
            std::lock_guard open(pending->EngineGate->Mutex);
            if (pending->EngineGate->Open) {
                asio::post(pending->Executor, [owner = pending->Owner, response = std::move(response)]() mutable {
                    if (auto session = owner.lock()) {
                        session->Deliver(std::move(response));
                    }
                });
            }
        };
        try {
            engine.handler(request, std::move(done));
        } catch (...) {
            std::lock_guard lock(pending->Mutex);
            if (!pending->Answered) {
                pending->Answered = true;
                pending->Ready = HttpResponse::PlainText(500, "internal error", false);
            }
        }
        std::optional<HttpResponse> ready;
        {
            std::lock_guard lock(pending->Mutex);
            if (!pending->Ready) {
                pending->Parked = true;
                // The loop holds no operation of this connection while it waits; it keeps itself alive.
                hold = shared_from_this();
                countedParked = true;
                ++engine.parked;
                return;
            }
            ready.swap(pending->Ready);
        }
        Respond(std::move(*ready));
    }

    void Respond(HttpResponse response) {
        engine.finisher(request, response);
        const bool close = response.Close || !keepAlive;
        out.clear();
        out += "HTTP/1.1 ";
        out += std::to_string(response.Status);
        out += ' ';
        const auto reason = http::obsolete_reason(static_cast<http::status>(response.Status));
        out.append(reason.data(), reason.size());
        out += "\r\n";
        for (const auto& [name, value] : response.Headers) {
            out += name;
            out += ": ";
            out += value;
            out += "\r\n";
        }
        const auto content = response.Content();
        out += "Content-Length: ";
        out += std::to_string(content.size());
        out += close ? "\r\nConnection: close\r\n\r\n" : "\r\n\r\n";
        // A shared body goes out from where it is, kept alive until it is sent.
        sharedBody.reset();
        std::array<asio::const_buffer, 2> buffers{asio::buffer(out), asio::const_buffer()};
        if (!headOnly) {
            if (response.SharedBody) {
                sharedBody = std::move(response.SharedBody);
                buffers[1] = asio::buffer(*sharedBody);
            } else {
                out += response.Body;
                buffers[0] = asio::buffer(out);
            }
        }
        headOnly = false;
        asio::async_write(socket, buffers, [self = shared_from_this(), close](beast::error_code error, std::size_t) {
            if (self->countedParked) {
                self->countedParked = false;
                --self->engine.parked;
            }
            if (error) {
                self->Close();
            } else if (close) {
                self->Linger();
            } else {
                self->WaitForRequest();
            }
        });
    }

    // Closing with unread bytes from the client would reset the connection, and a reset can destroy the
    // response before the client reads it. So the sending side is shut, and what the client still sends is
    // read and dropped for a while.
    void Linger() {
        beast::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_send, ignored);
        Arm(SteadyClock::now() + std::chrono::seconds(1));
        Drain();
    }

    void Drain() {
        buffer.consume(buffer.size());
        socket.async_read_some(buffer.prepare(16384),
                               [self = shared_from_this()](beast::error_code error, std::size_t) {
                                   self->drained += 16384;
                                   if (error || self->drained > (std::size_t{1} << 20)) {
                                       self->Close();
                                       return;
                                   }
                                   self->Drain();
                               });
    }

    Core& engine;
    Loop& loop;
    tcp::socket socket;
    asio::steady_timer timer;
    beast::flat_buffer buffer;
    std::string remote;
    std::optional<http::request_parser<http::string_body>> parser;
    HttpRequest request;
    SteadyClock::time_point requestDeadline;
    SteadyClock::time_point deadline = SteadyClock::time_point::max();
    // A wait is pending on the timer (it may fire before the deadline, never after it).
    bool waiting = false;
    bool headChecked = false;
    bool keepAlive = true;
    bool headOnly = false;
    bool countedParked = false;
    std::size_t drained = 0;
    std::string out;
    std::shared_ptr<const std::string> sharedBody;
    std::shared_ptr<Session> hold;
};

BeastHttpEngine::Core::Core(Settings settings, Handler handler, Finisher finisher)
    : settings(settings), handler(std::move(handler)), finisher(std::move(finisher)),
      // The parser may keep twice the header limit, so that an overlong target or header can be told apart
      // (414 or 431) before the request is refused.
      headerParseLimit(std::max<std::size_t>(16384, settings.HeaderLimit * 2 + 8192)) {
    const int threads = std::max(1, settings.Threads);
    for (int i = 0; i < threads; ++i) {
        loops.push_back(std::make_unique<Loop>());
    }
    acceptor.emplace(loops.front()->Context);
    acceptPause.emplace(loops.front()->Context);
}

BeastHttpEngine::Core::~Core() {
    {
        std::lock_guard lock(gate->Mutex);
        gate->Open = false;
    }
    acceptPause.reset();
    acceptor.reset();
}

int BeastHttpEngine::Core::Bind(const std::string& host, int port) {
    beast::error_code error;
    const auto address = asio::ip::make_address(host, error);
    if (error || port < 0 || port > 65535) {
        return -1;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor->open(endpoint.protocol(), error);
    if (error) {
        return -1;
    }
    // SO_REUSEADDR and not SO_REUSEPORT: a restart may take the port at once, but a second service may not
    // share it and split the players between the two.
    acceptor->set_option(asio::socket_base::reuse_address(true), error);
    // Phones connect in bursts; a short backlog drops their connection attempts, which they retry a second
    // later.
    constexpr int Backlog = 1024;
    acceptor->bind(endpoint, error);
    if (!error) {
        acceptor->listen(Backlog, error);
    }
    if (error) {
        beast::error_code ignored;
        acceptor->close(ignored);
        return -1;
    }
    return acceptor->local_endpoint(error).port();
}

void BeastHttpEngine::Core::Accept() {
    if (!acceptor->is_open()) {
        return;
    }
    // At the connection limit further clients wait in the listen queue instead of being accepted and closed.
    if (open >= settings.MaxConnections) {
        acceptPause->expires_after(std::chrono::milliseconds(5));
        acceptPause->async_wait([this](beast::error_code error) {
            if (!error) {
                Accept();
            }
        });
        return;
    }
    auto& loop = *loops[nextLoop++ % loops.size()];
    acceptor->async_accept(loop.Context, [this, &loop](beast::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || !acceptor->is_open()) {
            return;
        }
        if (error) {
            // Out of descriptors or memory: let connections close before taking more.
            acceptPause->expires_after(std::chrono::milliseconds(5));
            acceptPause->async_wait([this](beast::error_code paused) {
                if (!paused) {
                    Accept();
                }
            });
            return;
        }
        Admit(loop, std::move(socket));
        Accept();
    });
}

void BeastHttpEngine::Core::Admit(Loop& loop, tcp::socket socket) {
    beast::error_code error;
    const auto peer = socket.remote_endpoint(error);
    if (error) {
        return;
    }
    auto remote = peer.address().to_string();
    {
        std::lock_guard lock(perIpMutex);
        auto& count = perIp[remote];
        if (settings.MaxConnectionsPerIp != 0 && count >= settings.MaxConnectionsPerIp) {
            // Refused by closing, like a full server.
            return;
        }
        ++count;
    }
    ++open;
    socket.set_option(tcp::no_delay(true), error);
    asio::post(loop.Context, [this, &loop, socket = std::move(socket), remote = std::move(remote)]() mutable {
        std::make_shared<Session>(*this, loop, std::move(socket), std::move(remote))->Start();
    });
}

void BeastHttpEngine::Core::Forget(const std::string& remote) {
    --open;
    std::lock_guard lock(perIpMutex);
    const auto found = perIp.find(remote);
    if (found != perIp.end() && --found->second == 0) {
        perIp.erase(found);
    }
}

bool BeastHttpEngine::Core::Listen() {
    if (!acceptor->is_open()) {
        return false;
    }
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work;
    for (auto& loop : loops) {
        work.push_back(asio::make_work_guard(loop->Context));
    }
    asio::post(loops.front()->Context, [this] { Accept(); });
    std::vector<std::thread> threads;
    for (auto& loop : loops) {
        threads.emplace_back([&context = loop->Context] {
            runningLoop = &context;
            context.run();
            runningLoop = nullptr;
        });
    }
    {
        std::unique_lock lock(stopMutex);
        stopped.wait(lock, [this] { return stopRequested; });
    }
    asio::post(loops.front()->Context, [this] {
        beast::error_code ignored;
        acceptor->close(ignored);
        acceptPause->cancel();
    });
    // A waiting request finishes within the storage's own timeouts; give it that long to be answered.
    const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
    while (parked > 0 && SteadyClock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    {
        std::lock_guard lock(gate->Mutex);
        gate->Open = false;
    }
    for (auto& loop : loops) {
        asio::post(loop->Context, [&loop = *loop] {
            std::vector<std::shared_ptr<Session>> sessions;
            for (auto* session : loop.Sessions) {
                if (auto owned = session->weak_from_this().lock()) {
                    sessions.push_back(std::move(owned));
                }
            }
            for (auto& session : sessions) {
                session->Close();
            }
        });
    }
    work.clear();
    // Closed connections finish their last operations at once; a loop that does not is stopped.
    const auto drained = SteadyClock::now() + std::chrono::seconds(2);
    while (SteadyClock::now() < drained &&
           !std::all_of(loops.begin(), loops.end(), [](const auto& loop) { return loop->Context.stopped(); })) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (auto& loop : loops) {
        loop->Context.stop();
    }
    for (auto& thread : threads) {
        thread.join();
    }
    return true;
}

void BeastHttpEngine::Core::Stop() {
    {
        std::lock_guard lock(stopMutex);
        stopRequested = true;
    }
    stopped.notify_all();
}

boost::asio::io_context* BeastHttpEngine::CurrentLoop() {
    return runningLoop;
}

BeastHttpEngine::BeastHttpEngine(Settings settings, Handler handler, Finisher finisher)
    : core(std::make_unique<Core>(settings, std::move(handler), std::move(finisher))) {}

BeastHttpEngine::~BeastHttpEngine() = default;

int BeastHttpEngine::Bind(const std::string& host, int port) {
    return core->Bind(host, port);
}

bool BeastHttpEngine::Listen() {
    return core->Listen();
}

void BeastHttpEngine::Stop() {
    core->Stop();
}
