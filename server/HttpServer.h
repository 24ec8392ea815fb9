#pragma once

#include <httplib.h>

// httplib's server with a listen backlog fit for many phones. The packaged library listens with a backlog of 5;
// when more clients connect at once, their connection attempts are dropped and retried a second later, which
// shows up as one-second latency spikes under load.
class HttpServer : public httplib::Server {
public:
    static constexpr int Backlog = 1024;

    // Binds like bind_to_port / bind_to_any_port (port 0) and widens the backlog. Returns the port, or -1.
    int BindWithBacklog(const std::string& host, int port);
};
