/*
 * Writes events as JSON lines to a file that is opened on first need and then kept open. Send
 * stamps the event with the time, JsonLine and JsonString build the text, and Append writes and
 * flushes it. A failed write closes the file, so the next event tries to open it again. The
 * failing flag spans calls: ReportFailure sets it and only a successful Append in Send clears it.
 */
#include "online/JsonLinesAnalyticsSink.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/ui/Utf8.h"
#include "online/Analytics.h"

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path dataDirectory, engine::World& w)
    : path(std::move(dataDirectory) / FileName), world(w) {}

std::string JsonLinesAnalyticsSink::JsonString(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    // The loop has no step of its own; Utf8::Next moves pos past the bytes it read.
    for (std::size_t pos = 0; pos < text.size();) {
        // Bytes that are not UTF-8 become U+FFFD, so every line stays valid JSON.
        const char32_t c = engine::Utf8::Next(text, pos);
        // Characters beyond ASCII stay as UTF-8, which JSON allows without an escape.
        if (c >= 0x80) {
            engine::Utf8::Append(out, c);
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
    }
    out += '"';
    return out;
}

std::string JsonLinesAnalyticsSink::JsonLine(std::string_view time, std::string_view name,
                                             std::string_view parameterName, std::string_view parameterValue) {
    // Line breaks inside the texts are escaped by JsonString, so the one at the end is the only
    // one and an event stays on a single line.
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
        // The message is built before the file is closed, because closing may change errno.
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
    // Set before logging, so that a log that throws is not tried again for each event of the
    // outage.
    failing = true;
    try {
        world.Log(std::string(Analytics::ErrorPrefix) + error);
    } catch (...) {
    }
}

std::optional<std::string> JsonLinesAnalyticsSink::CheckPrerequisites() {
    // With an error code the directory test does not throw; a path that cannot be examined counts
    // as missing.
    std::error_code ec;
    const auto directory = path.parent_path();
    if (!std::filesystem::is_directory(directory, ec)) {
        return "the data directory " + directory.string() + " does not exist";
    }
    if (!file) {
        // Opening in append mode creates a missing file without harming an existing one. The
        // handle is kept, and Append goes on with it.
        file.reset(std::fopen(path.c_str(), "ab"));
        if (!file) {
            return "cannot open " + path.string() + ": " + std::strerror(errno);
        }
    }
    return std::nullopt;
}
