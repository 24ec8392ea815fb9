#pragma once

#include <httplib.h>

// httplib's server with a listen backlog fit for many phones. The packaged library listens with a backlog of 5;
// when more clients connect at once, their connection attempts are dropped and retried a second later, which
// shows up as one-second latency spikes under load. It also binds with SO_REUSEADDR instead of the library's
// SO_REUSEPORT, which would let a second service listen on the same port and split the players between the two.
class HttpServer : public httplib::Server {
public:
    static constexpr int Backlog = 1024;

    HttpServer();

    // Binds like bind_to_port / bind_to_any_port (port 0) and widens the backlog. Returns the port, or -1.
    int BindWithBacklog(const std::string& host, int port);
};
