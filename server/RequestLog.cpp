#include "RequestLog.h"

#include "UtcTime.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <stdexcept>

void RequestLog::Closer::operator()(std::FILE* file) const {
    std::fclose(file);
}

RequestLog::RequestLog() : out(stderr), writer([this] { Run(); }) {}

RequestLog::RequestLog(const std::string& path) : path(path), owned(std::fopen(path.c_str(), "a")), out(owned.get()) {
    if (!owned) {
        throw std::runtime_error("cannot open the log file " + path + ": " + std::strerror(errno));
    }
    writer = std::thread([this] { Run(); });
}

RequestLog::~RequestLog() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    writer.join();
}

namespace {

// Remote addresses and methods: bytes that could forge a line go out as %XX.
std::string Escaped(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string line;
    for (unsigned char c : text) {
        if (c < 0x21 || c >= 0x7f) {
            line.push_back('%');
            line.push_back(Hex[c >> 4]);
            line.push_back(Hex[c & 15]);
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    return line;
}

// Decoded parts of a target are encoded again as the game encodes query values: every byte outside the
// unreserved set (and `kept`) as %XX. A line then shows a game request as it was sent, stays one line, and reads
// back into the same names and values.
std::string Encoded(std::string_view text, std::string_view kept) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' ||
            kept.find(static_cast<char>(c)) != std::string_view::npos) {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            encoded.push_back(Hex[c >> 4]);
            encoded.push_back(Hex[c & 15]);
        }
    }
    return encoded;
}

// Encoding works byte by byte, so wherever the secret stood in the decoded text, its encoded form stands in the
// encoded text; blotting that out leaves no spelling of it.
std::string Concealed(std::string text, const std::string& secret) {
    if (secret.empty()) {
        return text;
    }
    constexpr std::string_view Marker = "[redacted]";
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + Marker.size())) {
        text.replace(at, secret.size(), Marker);
    }
    return text;
}

} // namespace

std::string RequestLog::LoggedTarget(std::string_view path, const Query& query, std::string_view secret) {
    const auto hidden = Encoded(secret, "");
    std::string line = Concealed(Encoded(path, "/"), hidden);
    for (size_t i = 0; i < query.size(); ++i) {
        line.push_back(i == 0 ? '?' : '&');
        const auto& [name, value] = query[i];
        line.append(Concealed(Encoded(name, ""), hidden));
        line.push_back('=');
        line.append(name == "key" ? std::string("[redacted]") : Concealed(Encoded(value, ""), hidden));
    }
    return line;
}

void RequestLog::Conceal(std::string text) {
    secret = std::move(text);
}

void RequestLog::Request(std::string_view remote, std::string_view method, std::string_view path, const Query& query,
                         int status, std::string_view duration) {
    std::string line = UtcTime::Iso(std::chrono::system_clock::now());
    line.append(" ").append(Escaped(remote)).append(" ").append(Escaped(method)).append(" ");
    line.append(LoggedTarget(path, query, secret)).append(" ").append(std::to_string(status)).append(" ");
    line.append(duration);
    Submit(std::move(line));
}

void RequestLog::Message(std::string_view text) {
    Submit(UtcTime::Iso(std::chrono::system_clock::now()) + " " + std::string(text));
}

void RequestLog::Submit(std::string line) {
    line.push_back('\n');
    bool wakeWriter = false;
    {
        std::lock_guard lock(mutex);
        if (pending.size() + line.size() > MaxPendingBytes) {
            ++dropped;
            return;
        }
        pending.append(line);
        ++submitted;
        wakeWriter = writerIdle;
        writerIdle = false;
    }
    // Only a writer that sleeps for want of lines is woken, once; one that is busy or pausing between batches
    // takes these lines with its next batch. Under load that is a few wake-ups a second instead of one for
    // nearly every line.
    if (wakeWriter) {
        wake.notify_one();
    }
}

void RequestLog::Reopen() {
    {
        std::lock_guard lock(mutex);
        if (!reopen) {
            reopen = true;
            reopenAt = pending.size();
        }
    }
    wake.notify_one();
}

void RequestLog::Flush() {
    std::unique_lock lock(mutex);
    const auto target = submitted;
    ++flushWaiters;
    wake.notify_one();
    written.wait(lock, [&] { return flushed >= target || stopping; });
    --flushWaiters;
}

void RequestLog::Run() {
    std::unique_lock lock(mutex);
    while (true) {
        writerIdle = pending.empty();
        wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping || reopen || !pending.empty(); });
        writerIdle = false;
        std::string batch;
        batch.swap(pending);
        const auto upTo = submitted;
        const auto lost = dropped;
        dropped = 0;
        const bool reopening = reopen;
        const auto split = reopening ? reopenAt : batch.size();
        reopen = false;
        const bool last = stopping;
        lock.unlock();

        if (lost > 0) {
            const auto note = UtcTime::Iso(std::chrono::system_clock::now()) + " log fell behind; dropped " +
                              std::to_string(lost) + " lines\n";
            std::fwrite(note.data(), 1, note.size(), out);
        }
        std::fwrite(batch.data(), 1, split, out);
        std::fflush(out);
        if (reopening && owned) {
            // Opened before the old one closes: if the path cannot be opened now, the log goes on where it was.
            if (std::FILE* fresh = std::fopen(path.c_str(), "a")) {
                owned.reset(fresh);
                out = fresh;
            }
        }
        if (split < batch.size()) {
            std::fwrite(batch.data() + split, 1, batch.size() - split, out);
            std::fflush(out);
        }

        lock.lock();
        flushed = upTo;
        written.notify_all();
        if (last && pending.empty()) {
            return;
        }
        // Lines that come in during a short pause go out together in the next batch.
        wake.wait_for(lock, BatchPause, [this] { return stopping || reopen || flushWaiters > 0; });
    }
}
