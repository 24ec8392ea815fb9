#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One request as the HTTP parser read it. Query names and values are already percent-decoded and may hold any
// byte, NUL included; everything that routes, checks or logs a request reads these, never the raw target.
struct HttpRequest {
    std::string Remote;
    std::string Method;
    std::string Path;
    std::vector<std::pair<std::string, std::string>> Query;

    bool Has(std::string_view name) const;
    // The first value of the name, or "" when it is missing.
    std::string Param(std::string_view name) const;
};
