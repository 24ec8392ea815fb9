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

    // A plain-text answer: the service's replies and the engines' own refusals.
    static HttpResponse PlainText(int status, std::string body, bool close) {
        HttpResponse response;
        response.Status = status;
        response.Body = std::move(body);
        response.Headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
        response.Close = close;
        return response;
    }

    std::string_view Content() const { return SharedBody ? std::string_view(*SharedBody) : std::string_view(Body); }
};
