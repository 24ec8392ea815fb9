/*
 * Looks up query names by an exact, case-sensitive scan; only Has tells a missing name from an
 * empty value.
 */
#include "HttpRequest.h"

bool HttpRequest::Has(std::string_view name) const {
    for (const auto& [key, value] : Query) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

std::string HttpRequest::Param(std::string_view name) const {
    for (const auto& [key, value] : Query) {
        if (key == name) {
            return value;
        }
    }
    return {};
}
