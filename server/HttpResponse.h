#pragma once

#include <string>
#include <utility>
#include <vector>

struct HttpResponse {
    int Status = 200;
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers;
    // Close the connection once this response is sent: the rest of what the client sent cannot be trusted.
    bool Close = false;
};
