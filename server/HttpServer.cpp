#include "HttpServer.h"

#include <sys/socket.h>

HttpServer::HttpServer() {
    set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
}

int HttpServer::BindWithBacklog(const std::string& host, int port) {
    int bound = -1;
    if (port == 0) {
        bound = bind_to_any_port(host);
    } else if (bind_to_port(host, port)) {
        bound = port;
    }
    if (bound > 0) {
        // Calling listen() again on a listening socket only changes its backlog.
        ::listen(svr_sock_, Backlog);
    }
    return bound;
}
