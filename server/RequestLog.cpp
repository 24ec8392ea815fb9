#include "RequestLog.h"

#include "UtcTime.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

void RequestLog::Closer::operator()(std::FILE* file) const {
    std::fclose(file);
}

RequestLog::RequestLog() : out(stderr) {}

RequestLog::RequestLog(const std::string& path) : owned(std::fopen(path.c_str(), "a")), out(owned.get()) {
    if (!owned) {
        throw std::runtime_error("cannot open the log file " + path + ": " + std::strerror(errno));
    }
}

namespace {

std::string Escaped(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x21 || c >= 0x7f) {
            escaped.push_back('%');
            escaped.push_back(Hex[c >> 4]);
            escaped.push_back(Hex[c & 15]);
        } else {
            escaped.push_back(static_cast<char>(c));
        }
    }
    return escaped;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            decoded.push_back(text[i] == '+' ? ' ' : text[i]);
        }
    }
    return decoded;
}

} // namespace

std::string RequestLog::RedactedTarget(std::string_view target) {
    const auto question = target.find('?');
    if (question == std::string_view::npos) {
        return Escaped(target);
    }
    std::string result(target.substr(0, question + 1));
    auto query = target.substr(question + 1);
    bool first = true;
    while (true) {
        const auto amp = query.find('&');
        const auto pair = query.substr(0, amp);
        const auto equals = pair.find('=');
        if (!first) {
            result.push_back('&');
        }
        first = false;
        // The server decodes names before matching them, so "k%65y" is the key too.
        if (equals != std::string_view::npos && PercentDecoded(pair.substr(0, equals)) == "key") {
            result.append(pair.substr(0, equals)).append("=[redacted]");
        } else {
            result.append(pair);
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query = query.substr(amp + 1);
    }
    return Escaped(result);
}

void RequestLog::WriteLine(const std::string& line) {
    std::lock_guard lock(mutex);
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

void RequestLog::Request(std::string_view remote, std::string_view method, std::string_view target, int status,
                         std::string_view duration) {
    std::string line = UtcTime::Iso(std::chrono::system_clock::now());
    line.append(" ").append(Escaped(remote)).append(" ").append(Escaped(method)).append(" ");
    line.append(RedactedTarget(target)).append(" ").append(std::to_string(status)).append(" ").append(duration);
    WriteLine(line);
}

void RequestLog::Message(std::string_view text) {
    WriteLine(UtcTime::Iso(std::chrono::system_clock::now()) + " " + std::string(text));
}
