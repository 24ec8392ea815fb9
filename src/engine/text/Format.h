#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/text/Culture.h"
#include "engine/text/FormatArg.h"

namespace engine {

// Composite formatting in the .NET style: "{index[,alignment][:format]}", with "{{" and "}}" for braces.
// Formats: D/d (zero-padded integer), X/x (hexadecimal integer), F/f, N/n, E/e, G/g, R/r (see NumberFormat.h).
// A plain "{0}" writes integers in decimal, doubles and floats in their shortest round-trip form,
// bools as "True"/"False". An item that cannot be formatted — unclosed, index out of range, a format its
// argument does not take — is copied to the output as it stands, and the rest is still formatted.
std::string FormatList(const Culture& culture, std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string FormatCulture(const Culture& culture, std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(culture, format, list);
}

// With the invariant culture.
template <class... Args> std::string Format(std::string_view format, const Args&... args) {
    return FormatCulture(Culture::Invariant(), format, args...);
}

} // namespace engine
