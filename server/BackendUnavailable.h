#pragma once

#include <stdexcept>
#include <string>

// The storage could not answer now (Redis down, database locked or failing). Maps to 503: the request
// changed nothing and may be sent again later.
class BackendUnavailable : public std::runtime_error {
public:
    explicit BackendUnavailable(const std::string& what) : std::runtime_error(what) {}
};
