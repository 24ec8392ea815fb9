#include "online/JsonLinesAnalyticsSink.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "online/Analytics.h"

namespace {

// The length of the UTF-8 sequence starting at text[i], or 0 when the bytes there are not UTF-8.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3f);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10ffff)) ||
        (code >= 0xd800 && code <= 0xdfff)) {
        return 0;
    }
    return length;
}

} // namespace

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path dataDirectory, engine::World& w)
    : path(std::move(dataDirectory) / FileName), world(w) {}

std::string JsonLinesAnalyticsSink::JsonString(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8Length(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text.substr(i, length));
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\b') {
            out += "\\b";
        } else if (c == '\f') {
            out += "\\f";
        } else if (c < 0x20) {
            out += "\\u00";
            out += Hex[c >> 4];
            out += Hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
        i += length;
    }
    out += '"';
    return out;
}

std::string JsonLinesAnalyticsSink::JsonLine(std::string_view time, std::string_view name,
                                             std::string_view parameterName, std::string_view parameterValue) {
    return "{\"time\":" + JsonString(time) + ",\"name\":" + JsonString(name) +
           ",\"param\":" + JsonString(parameterName) + ",\"value\":" + JsonString(parameterValue) + "}\n";
}

void JsonLinesAnalyticsSink::Send(const std::string& name, const std::string& parameterName,
                                  const std::string& parameterValue) {
    try {
        const auto& clock = world.GetClock();
        const std::string line =
            JsonLine(clock.Now().ToIso8601(clock.LocalOffset()), name, parameterName, parameterValue);
        std::string error;
        if (Append(line, error)) {
            failing = false;
        } else {
            ReportFailure(error);
        }
    } catch (const std::exception& error) {
        ReportFailure(error.what());
    } catch (...) {
        ReportFailure("unknown failure");
    }
}

bool JsonLinesAnalyticsSink::Append(const std::string& line, std::string& error) {
    if (!file) {
        // Append mode: every line lands at the end even if something else writes the file too.
        file.reset(std::fopen(path.c_str(), "ab"));
        if (!file) {
            error = "cannot open " + path.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    // Flushed at once: an event is worth keeping even if the game is killed right after.
    if (std::fwrite(line.data(), 1, line.size(), file.get()) != line.size() || std::fflush(file.get()) != 0) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        file.reset(); // opened afresh next time
        return false;
    }
    return true;
}

void JsonLinesAnalyticsSink::ReportFailure(const std::string& error) {
    if (failing) {
        return; // one line per outage, not one per event
    }
    failing = true;
    try {
        world.Log(std::string(Analytics::ErrorPrefix) + error);
    } catch (...) {
    }
}

std::optional<std::string> JsonLinesAnalyticsSink::CheckPrerequisites() {
    std::error_code ec;
    const auto directory = path.parent_path();
    if (!std::filesystem::is_directory(directory, ec)) {
        return "the data directory " + directory.string() + " does not exist";
    }
    if (!file) {
        file.reset(std::fopen(path.c_str(), "ab"));
        if (!file) {
            return "cannot open " + path.string() + ": " + std::strerror(errno);
        }
    }
    return std::nullopt;
}
