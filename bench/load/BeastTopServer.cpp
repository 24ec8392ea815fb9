// A small HTTP/1.1 server on Boost.Beast and Asio that answers every GET with one body held in memory. The load
// script runs it next to deepdig-leaderboard and nginx, to weigh Beast as the service's HTTP engine on this
// machine. It is not part of the service.
//
//   beast_top_server --body FILE [--port N] [--threads N] [--idle-timeout-s N] [--read-timeout-ms N]
//
// Each thread runs its own event loop with its own listening socket on the same port (SO_REUSEPORT), the way
// nginx's workers do. A connection waits for its next request for --idle-timeout-s, and must send a whole request
// within --read-timeout-ms; heads and bodies are bounded at 8 KiB, as the service's defaults are.
// Boost 1.74's Asio uses std::exchange without including <utility> itself.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct Settings {
    std::string Body;
    unsigned short Port = 0;
    int Threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::chrono::seconds IdleTimeout{5};
    std::chrono::milliseconds ReadTimeout{5000};
};

// The Date header changes once a second; each thread formats it once per second.
const std::string& HttpDate() {
    thread_local std::time_t formattedAt = 0;
    thread_local std::string text;
    const std::time_t now = std::time(nullptr);
    if (now != formattedAt) {
        std::tm parts{};
        gmtime_r(&now, &parts);
        char buffer[64];
        std::strftime(buffer, sizeof buffer, "%a, %d %b %Y %H:%M:%S GMT", &parts);
        text = buffer;
        formattedAt = now;
    }
    return text;
}

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, const Settings& settings)
        : stream(std::move(socket)), idle(stream.get_executor()), settings(settings) {}

    void Start() { WaitForRequest(); }

private:
    // An idle connection costs no timer of the read: it waits for its first byte, then has the read timeout.
    void WaitForRequest() {
        if (buffer.size() > 0) {
            ReadRequest();
            return;
        }
        idle.expires_after(settings.IdleTimeout);
        idle.async_wait([self = shared_from_this()](beast::error_code error) {
            if (!error) {
                self->stream.socket().close();
            }
        });
        stream.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this()](beast::error_code error) {
            self->idle.cancel();
            if (!error) {
                self->ReadRequest();
            }
        });
    }

    void ReadRequest() {
        parser.emplace();
        parser->header_limit(8192);
        parser->body_limit(8192);
        stream.expires_after(settings.ReadTimeout);
        http::async_read(stream, buffer, *parser,
                         [self = shared_from_this()](beast::error_code error, std::size_t) { self->Answer(error); });
    }

    void Answer(beast::error_code error) {
        if (error) {
            stream.socket().close();
            return;
        }
        stream.expires_never();
        const auto& request = parser->get();
        response.emplace();
        response->version(request.version());
        response->keep_alive(request.keep_alive());
        if (request.method() == http::verb::get || request.method() == http::verb::head) {
            response->result(http::status::ok);
            response->body() = http::span_body<const char>::value_type(settings.Body.data(), settings.Body.size());
        } else {
            response->result(http::status::method_not_allowed);
        }
        response->set(http::field::content_type, "text/plain; charset=utf-8");
        response->set(http::field::cache_control, "no-store");
        response->set(http::field::date, HttpDate());
        response->prepare_payload();
        http::async_write(stream, *response, [self = shared_from_this()](beast::error_code written, std::size_t) {
            if (written || !self->response->keep_alive()) {
                self->stream.socket().close();
                return;
            }
            self->WaitForRequest();
        });
    }

    beast::tcp_stream stream;
    asio::steady_timer idle;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    std::optional<http::response<http::span_body<const char>>> response;
    const Settings& settings;
};

class Listener {
public:
    Listener(asio::io_context& context, const tcp::endpoint& endpoint, const Settings& settings)
        : acceptor(context), settings(settings) {
        acceptor.open(endpoint.protocol());
        acceptor.set_option(asio::socket_base::reuse_address(true));
        const int on = 1;
        ::setsockopt(acceptor.native_handle(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
        acceptor.bind(endpoint);
        acceptor.listen(asio::socket_base::max_listen_connections);
    }

    unsigned short Port() const { return acceptor.local_endpoint().port(); }

    void Accept() {
        acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (!error) {
                socket.set_option(tcp::no_delay(true));
                std::make_shared<Session>(std::move(socket), settings)->Start();
            }
            if (acceptor.is_open()) {
                Accept();
            }
        });
    }

private:
    tcp::acceptor acceptor;
    const Settings& settings;
};

bool ParseArguments(int argc, char** argv, Settings& settings) {
    std::string bodyPath;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--body") {
            bodyPath = value;
        } else if (flag == "--port") {
            settings.Port = static_cast<unsigned short>(std::stoi(value));
        } else if (flag == "--threads") {
            settings.Threads = std::max(1, std::stoi(value));
        } else if (flag == "--idle-timeout-s") {
            settings.IdleTimeout = std::chrono::seconds(std::stoi(value));
        } else if (flag == "--read-timeout-ms") {
            settings.ReadTimeout = std::chrono::milliseconds(std::stoi(value));
        } else {
            return false;
        }
    }
    std::ifstream file(bodyPath, std::ios::binary);
    if (bodyPath.empty() || !file) {
        return false;
    }
    std::ostringstream body;
    body << file.rdbuf();
    settings.Body = body.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    try {
        if (argc % 2 == 0 || !ParseArguments(argc, argv, settings)) {
            std::cerr << "usage: beast_top_server --body FILE [--port N] [--threads N] [--idle-timeout-s N] "
                         "[--read-timeout-ms N]\n";
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << "bad argument: " << error.what() << "\n";
        return 2;
    }
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::vector<std::unique_ptr<Listener>> listeners;
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), settings.Port);
    for (int i = 0; i < settings.Threads; ++i) {
        contexts.push_back(std::make_unique<asio::io_context>(1));
        listeners.push_back(std::make_unique<Listener>(*contexts.back(), endpoint, settings));
        // The first picks the port when asked for any; the others share it.
        endpoint.port(listeners.front()->Port());
        listeners.back()->Accept();
    }
    std::cout << "listening on 127.0.0.1:" << endpoint.port() << std::endl;

    asio::signal_set signals(*contexts.front(), SIGINT, SIGTERM);
    signals.async_wait([&](beast::error_code, int) {
        for (auto& context : contexts) {
            context->stop();
        }
    });
    std::vector<std::thread> threads;
    for (int i = 1; i < settings.Threads; ++i) {
        threads.emplace_back([&context = *contexts[i]] { context.run(); });
    }
    contexts.front()->run();
    for (auto& thread : threads) {
        thread.join();
    }
    return 0;
}
