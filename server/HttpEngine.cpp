#include "HttpEngine.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class HttpEngine::Exchange {
public:
    std::size_t RawUriBytes = 0;
    HttpRequest Request;
    bool HeadSeen = false;
    bool Dispatched = false;
    bool Queued = false;
    std::size_t BodyBytes = 0;
    bool BodyTooLarge = false;
    // Refused with its head; never dispatched, whatever comes after.
    bool Refused = false;

    std::mutex Mutex;
    bool Parked = false;
    // Counted in `parked` until the daemon has taken the connection back: a resume only asks the daemon to, and
    // stopping the daemon while it still holds a suspended connection aborts the process.
    bool Counted = false;
    std::optional<HttpResponse> Ready;
    // Signalled with Ready, for a request that may not park because the daemon is stopping.
    std::condition_variable Answered;
};

namespace {

std::string Address(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address == nullptr) {
        return "-";
    }
    if (address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    } else if (address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    }
    return text;
}

struct HeadSize {
    std::size_t Count = 0;
    std::size_t Bytes = 0;
};

MHD_Result CountHeader(void* cls, MHD_ValueKind, const char*, size_t keySize, const char*, size_t valueSize) {
    auto& size = *static_cast<HeadSize*>(cls);
    ++size.Count;
    // "Name: value\r\n"
    size.Bytes += keySize + valueSize + 4;
    return MHD_YES;
}

MHD_Result AddArgument(void* cls, MHD_ValueKind, const char* key, size_t keySize, const char* value, size_t valueSize) {
    auto& query = *static_cast<std::vector<std::pair<std::string, std::string>>*>(cls);
    query.emplace_back(std::string(key, keySize), value != nullptr ? std::string(value, valueSize) : std::string());
    return MHD_YES;
}

// The parser leaves "+" alone; in a query, browsers and the game's URL encoder mean a space by it. (Paths go
// through here too; none of the routes holds a "+".)
std::size_t UnescapeQuery(void*, MHD_Connection*, char* text) {
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        if (*in == '%' && hex(in[1]) >= 0 && hex(in[2]) >= 0) {
            *out++ = static_cast<char>(hex(in[1]) * 16 + hex(in[2]));
            in += 2;
        } else if (*in == '+') {
            *out++ = ' ';
        } else {
            *out++ = *in;
        }
    }
    *out = '\0';
    return static_cast<std::size_t>(out - text);
}

ConnectionWatch::Entry* WatchEntry(MHD_Connection* connection) {
    const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info != nullptr ? static_cast<ConnectionWatch::Entry*>(info->socket_context) : nullptr;
}

} // namespace

struct EngineCallbacks {
    static MHD_Result Access(void* self, MHD_Connection* connection, const char* url, const char* method, const char*,
                             const char*, size_t* uploadSize, void** context) {
        auto& engine = *static_cast<HttpEngine*>(self);
        auto* exchange = static_cast<HttpEngine::Exchange*>(*context);
        if (exchange == nullptr) {
            return MHD_NO;
        }
        if (!exchange->HeadSeen) {
            exchange->HeadSeen = true;
            engine.Begin(connection, *exchange, url, method);
            // The first call only sees the head; the request runs once its body, if any, has been read.
            return !exchange->Refused || exchange->Queued ? MHD_YES : MHD_NO;
        }
        if (exchange->Refused) {
            // A refusal the parser would not take closes the connection instead.
            return exchange->Queued ? MHD_YES : MHD_NO;
        }
        if (*uploadSize != 0) {
            // A body is read and dropped: no route takes one, and none may run as a request of its own.
            exchange->BodyBytes += *uploadSize;
            *uploadSize = 0;
            // Only a chunked body gets here past the limit (a declared length over it was refused with the
            // head). The parser takes no response until the body has ended, so the rest is read and dropped up
            // to a bound, and a body that goes on past it loses its connection without an answer.
            if (exchange->BodyBytes > engine.settings.PayloadLimit) {
                exchange->BodyTooLarge = true;
                if (exchange->BodyBytes > std::max<std::size_t>(16 * engine.settings.PayloadLimit, 1 << 20)) {
                    return MHD_NO;
                }
            }
            return MHD_YES;
        }
        if (exchange->Queued) {
            return MHD_YES;
        }
        if (exchange->BodyTooLarge) {
            engine.Send(connection, *exchange, HttpResponse::PlainText(413, "payload too large", true));
            return MHD_YES;
        }
        if (!exchange->Dispatched) {
            engine.Dispatch(connection, *exchange);
            return MHD_YES;
        }
        // Resumed: the handler has answered.
        std::optional<HttpResponse> ready;
        {
            std::lock_guard lock(exchange->Mutex);
            ready.swap(exchange->Ready);
            if (exchange->Counted) {
                exchange->Counted = false;
                --engine.parked;
            }
        }
        if (ready) {
            engine.Send(connection, *exchange, std::move(*ready));
        }
        return MHD_YES;
    }

    static void* UriSeen(void*, const char* uri, MHD_Connection*) {
        auto exchange = std::make_unique<HttpEngine::Exchange>();
        exchange->RawUriBytes = std::strlen(uri);
        return exchange.release();
    }

    static void Completed(void* self, MHD_Connection* connection, void** context, MHD_RequestTerminationCode) {
        std::unique_ptr<HttpEngine::Exchange> exchange(static_cast<HttpEngine::Exchange*>(*context));
        *context = nullptr;
        if (exchange) {
            // A resumed connection that failed before it was answered.
            std::lock_guard lock(exchange->Mutex);
            if (exchange->Counted) {
                exchange->Counted = false;
                --static_cast<HttpEngine*>(self)->parked;
            }
        }
        if (auto* entry = WatchEntry(connection)) {
            static_cast<HttpEngine*>(self)->watch.ResponseSent(entry);
        }
    }

    static void ConnectionEvent(void* self, MHD_Connection* connection, void** socketContext,
                                MHD_ConnectionNotificationCode event) {
        auto& engine = *static_cast<HttpEngine*>(self);
        if (event == MHD_CONNECTION_NOTIFY_STARTED) {
            const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            *socketContext = info != nullptr ? engine.watch.Opened(info->connect_fd) : nullptr;
        } else if (event == MHD_CONNECTION_NOTIFY_CLOSED && *socketContext != nullptr) {
            engine.watch.Closed(static_cast<ConnectionWatch::Entry*>(*socketContext));
            *socketContext = nullptr;
        }
    }
};

HttpEngine::HttpEngine(Settings settings, Handler handler, Finisher finisher)
    : settings(settings), handler(std::move(handler)), finisher(std::move(finisher)),
      watch(settings.RequestTimeout, std::chrono::seconds(settings.IdleTimeoutSeconds)) {}

HttpEngine::~HttpEngine() {
    if (daemon != nullptr) {
        MHD_stop_daemon(daemon);
    }
    if (listenFd >= 0) {
        ::close(listenFd);
    }
}

int HttpEngine::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
    addrinfo* found = nullptr;
    const auto service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) {
        return -1;
    }
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
    const int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (fd < 0) {
        return -1;
    }
    // SO_REUSEADDR and not SO_REUSEPORT: a restart may take the port at once, but a second service may not
    // share it and split the players between the two.
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Phones connect in bursts; a short backlog drops their connection attempts, which they retry a second
    // later.
    constexpr int Backlog = 1024;
    if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, Backlog) != 0) {
        ::close(fd);
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    listenFd = fd;
    const auto boundPort = bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                       : reinterpret_cast<sockaddr_in*>(&bound)->sin_port;
    return ntohs(boundPort);
}

bool HttpEngine::Listen() {
    if (listenFd < 0) {
        return false;
    }
    // The header limit bounds what the parser keeps of a request; the pool also holds the read buffer and the
    // response head. A request that does not fit is refused with 431 or 414 by the parser itself.
    const auto memoryLimit = std::max<std::size_t>(16384, settings.HeaderLimit * 2 + 8192);
    // One thread accepts and hands each connection to a pool thread. When every pool thread watches the
    // listening socket itself, each new connection wakes all of them, and with many threads on a busy machine
    // that wake-up storm is what a new client waits for.
    //
    // The accepting thread also keeps to --max-connections itself. The engine splits its own limit evenly
    // between the pool threads, and a pool thread that reaches its share stops answering for good (seen with
    // libmicrohttpd 0.9.75), so that limit is set where no thread can reach its share.
    const auto threads = static_cast<unsigned>(std::max(1, settings.Threads));
    const auto engineLimit = static_cast<unsigned>(
        std::min<std::uint64_t>(std::uint64_t{settings.MaxConnections + 1} * threads, std::uint64_t{1} << 30));
    const unsigned flags =
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_NO_LISTEN_SOCKET | MHD_USE_ITC;
    daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, reinterpret_cast<MHD_AccessHandlerCallback>(&EngineCallbacks::Access), this,
        MHD_OPTION_THREAD_POOL_SIZE, threads, MHD_OPTION_CONNECTION_LIMIT, engineLimit,
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, settings.MaxConnectionsPerIp, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        memoryLimit, MHD_OPTION_CONNECTION_TIMEOUT, settings.IdleTimeoutSeconds, MHD_OPTION_URI_LOG_CALLBACK,
        &EngineCallbacks::UriSeen, this, MHD_OPTION_NOTIFY_COMPLETED, &EngineCallbacks::Completed, this,
        MHD_OPTION_NOTIFY_CONNECTION, &EngineCallbacks::ConnectionEvent, this, MHD_OPTION_UNESCAPE_CALLBACK,
        &UnescapeQuery, this, MHD_OPTION_END);
    if (daemon == nullptr) {
        return false;
    }
    accepting = true;
    acceptor = std::thread([this] { Accept(); });
    {
        std::unique_lock lock(stopMutex);
        stopped.wait(lock, [this] { return stopRequested; });
    }
    accepting = false;
    acceptor.join();
    ::close(listenFd);
    listenFd = -1;
    // Keep-alive connections may still send requests: from here on none of them parks, so the count only falls.
    {
        std::lock_guard gate(parkMutex);
        closing = true;
    }
    // A parked request finishes within the storage's own timeouts; give it that long before the daemon goes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (parked > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    MHD_stop_daemon(daemon);
    daemon = nullptr;
    return true;
}

void HttpEngine::Accept() {
    // Non-blocking, so that a client that gave up between the poll and the accept cannot hold up a stop.
    ::fcntl(listenFd, F_SETFL, ::fcntl(listenFd, F_GETFL) | O_NONBLOCK);
    pollfd listening{listenFd, POLLIN, 0};
    while (accepting) {
        // At the connection limit further clients wait in the listen queue instead of being accepted and
        // closed at once.
        if (watch.OpenCount() >= settings.MaxConnections) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // The timeout only bounds how long a stop waits for this thread.
        if (::poll(&listening, 1, 100) <= 0) {
            continue;
        }
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd =
            ::accept4(listenFd, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors or memory: let connections close before taking more.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            continue;
        }
        // Closes the socket itself when it refuses it (over a limit, out of memory).
        MHD_add_connection(daemon, fd, reinterpret_cast<sockaddr*>(&address), length);
    }
}

void HttpEngine::Stop() {
    {
        std::lock_guard lock(stopMutex);
        stopRequested = true;
    }
    stopped.notify_all();
}

void HttpEngine::Begin(MHD_Connection* connection, Exchange& exchange, const char* url, const char* method) {
    const auto refuse = [&](int status, const char* reason) {
        exchange.Refused = true;
        Send(connection, exchange, HttpResponse::PlainText(status, reason, true));
    };
    auto& request = exchange.Request;
    const auto* client = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    request.Remote = Address(client != nullptr ? client->client_addr : nullptr);
    request.Method = method;
    request.Path = url;
    MHD_get_connection_values_n(connection, MHD_GET_ARGUMENT_KIND, &AddArgument, &request.Query);

    HeadSize head;
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, &CountHeader, &head);
    if (exchange.RawUriBytes > settings.HeaderLimit) {
        refuse(414, "request target too long");
        return;
    }
    if (head.Count > settings.HeaderCountLimit || head.Bytes + exchange.RawUriBytes > settings.HeaderLimit) {
        refuse(431, "request header fields too large");
        return;
    }
    if (const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH)) {
        std::uint64_t bytes = 0;
        const auto* end = length + std::strlen(length);
        const auto [stop, ec] = std::from_chars(length, end, bytes);
        if (ec != std::errc() || stop != end || bytes > settings.PayloadLimit) {
            refuse(413, "payload too large");
            return;
        }
    }
    if (request.Method != "GET" && request.Method != "HEAD") {
        refuse(405, "method not allowed");
    }
}

void HttpEngine::Dispatch(MHD_Connection* connection, Exchange& exchange) {
    exchange.Dispatched = true;
    if (auto* entry = WatchEntry(connection)) {
        watch.RequestReceived(entry);
    }
    auto* slot = &exchange;
    Completion done = [this, connection, slot](HttpResponse response) {
        std::lock_guard lock(slot->Mutex);
        slot->Ready = std::move(response);
        if (slot->Parked) {
            slot->Parked = false;
            MHD_resume_connection(connection);
        }
        slot->Answered.notify_all();
    };
    try {
        handler(exchange.Request, std::move(done));
    } catch (...) {
        std::lock_guard lock(exchange.Mutex);
        if (!exchange.Ready) {
            exchange.Ready = HttpResponse::PlainText(500, "internal error", false);
        }
    }
    std::optional<HttpResponse> ready;
    {
        std::unique_lock lock(exchange.Mutex);
        if (!exchange.Ready) {
            std::lock_guard gate(parkMutex);
            if (!closing) {
                exchange.Parked = true;
                exchange.Counted = true;
                ++parked;
                MHD_suspend_connection(connection);
                return;
            }
        }
        // The daemon is stopping and must not hold a suspended connection then (it aborts the process): this
        // thread waits for the answer itself, within the storage's own timeouts.
        if (!exchange.Answered.wait_for(lock, std::chrono::seconds(10), [&] { return exchange.Ready.has_value(); })) {
            exchange.Ready = HttpResponse::PlainText(503, "backend unavailable", true);
        }
        ready.swap(exchange.Ready);
    }
    Send(connection, exchange, std::move(*ready));
}

void HttpEngine::Send(MHD_Connection* connection, Exchange& exchange, HttpResponse response) {
    finisher(exchange.Request, response);
    const auto content = response.Content();
    auto* reply =
        MHD_create_response_from_buffer(content.size(), const_cast<char*>(content.data()), MHD_RESPMEM_MUST_COPY);
    if (reply == nullptr) {
        return;
    }
    for (const auto& [name, value] : response.Headers) {
        MHD_add_response_header(reply, name.c_str(), value.c_str());
    }
    if (response.Close) {
        MHD_add_response_header(reply, MHD_HTTP_HEADER_CONNECTION, "close");
    }
    exchange.Queued = MHD_queue_response(connection, static_cast<unsigned>(response.Status), reply) == MHD_YES;
    MHD_destroy_response(reply);
}
