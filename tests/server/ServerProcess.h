#pragma once

#include "ChildProcess.h"

#include <httplib.h>
#include <memory>
#include <string>
#include <vector>

// The real deepdig-leaderboard executable on 127.0.0.1 with --port 0. The constructor waits for its
// "listening on" line and throws when it does not come.
class ServerProcess {
public:
    static constexpr const char* Key = "pickaxe";

    ServerProcess(const std::vector<std::string>& arguments, const std::string& stderrPath,
                  const std::vector<std::string>& environment = {std::string("DEEPDIG_WRITE_KEY=") + Key});

    int Port() const { return port; }
    httplib::Result Get(const std::string& target);
    ChildProcess& Process() { return *process; }

private:
    std::unique_ptr<ChildProcess> process;
    int port = 0;
    std::unique_ptr<httplib::Client> client;
};

// Percent-encodes every byte outside the unreserved set, as the game does for query values.
std::string UrlEncode(const std::string& text);
