#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct HttpResponse {
    int Status = 200;
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers;
    // Close the connection once this response is sent: the rest of what the client sent cannot be trusted.
    bool Close = false;
    // A body many responses share (the top list), sent as it is instead of copied into each; Body is unused then.
    std::shared_ptr<const std::string> SharedBody;

    std::string_view Content() const { return SharedBody ? std::string_view(*SharedBody) : std::string_view(Body); }
};
