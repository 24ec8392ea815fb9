#pragma once

#include <optional>
#include <string_view>

// Which HTTP server the service runs on; both take the same settings and serve the same requests.
enum class HttpEngineKind { Beast, Microhttpd };

inline std::optional<HttpEngineKind> ParseHttpEngineKind(std::string_view name) {
    if (name == "beast") {
        return HttpEngineKind::Beast;
    }
    if (name == "microhttpd") {
        return HttpEngineKind::Microhttpd;
    }
    return std::nullopt;
}
