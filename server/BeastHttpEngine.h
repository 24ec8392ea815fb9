#pragma once

#include "HttpEngine.h"

#include <memory>
#include <string>

namespace boost::asio {
class io_context;
} // namespace boost::asio

// The HTTP/1.1 server on Boost.Beast's parser and Asio: one event loop per thread, each owning the connections
// handed to it by the accepting loop. A connection costs a socket, a timer and its buffers, never a thread.
// Handlers run on the event threads; one that must wait (a score write waiting for its commit) answers later
// through its completion, and its connection stays quiet meanwhile so that the thread serves the others.
//
// It takes the same settings, handler and finisher as HttpEngine, so the service can run on either.
class BeastHttpEngine {
public:
    using Settings = HttpEngine::Settings;
    using Completion = HttpEngine::Completion;
    using Handler = HttpEngine::Handler;
    using Finisher = HttpEngine::Finisher;

    BeastHttpEngine(Settings settings, Handler handler, Finisher finisher);
    BeastHttpEngine(const BeastHttpEngine&) = delete;
    BeastHttpEngine& operator=(const BeastHttpEngine&) = delete;
    ~BeastHttpEngine();

    // Binds and listens; port 0 picks a free one. Returns the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); returns false when serving could not start.
    bool Listen();
    // Safe from any thread and before Listen(): lets Listen() return.
    void Stop();

    // The event loop whose thread calls, or null off the engines' threads. A handler may run work of its own on it
    // (only from that thread) and so answer without handing its request to another thread.
    static boost::asio::io_context* CurrentLoop();

    // The engine's state, kept out of this header so that users need not compile Boost.
    class Core;

private:
    std::unique_ptr<Core> core;
};
