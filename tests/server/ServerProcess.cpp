/*
 * Launches the leaderboard executable for a test, learns from its first output line which port it
 * got, and connects an HTTP client to that port. The child must be running and have reported
 * before the client can exist, so the constructor works strictly in that order. Get then sends
 * targets unchanged, which leaves escaping to the caller through UrlEncode.
 */
#include "ServerProcess.h"

#include <cstdlib>
#include <stdexcept>

ServerProcess::ServerProcess(const std::vector<std::string>& arguments, const std::string& stderrPath,
                             const std::vector<std::string>& environment) {
    std::vector<std::string> all{"--listen", "127.0.0.1", "--port", "0"};
    // The same suite runs on each HTTP engine; the build registers it once per engine.
    if (const char* engine = std::getenv("DEEPDIG_TEST_HTTP_ENGINE"); engine != nullptr && *engine != '\0') {
        all.insert(all.end(), {"--http-engine", engine});
    }
    all.insert(all.end(), arguments.begin(), arguments.end());
    process = std::make_unique<ChildProcess>(DEEPDIG_LEADERBOARD_EXE, all, environment, stderrPath);
    const auto line = process->ReadLine(std::chrono::seconds(20));
    const std::string prefix = "listening on 127.0.0.1:";
    // rfind with position 0 can match only at the start of the line, so this is a prefix test that
    // does not scan the rest.
    if (!line || line->rfind(prefix, 0) != 0) {
        throw std::runtime_error("the server did not report its port; got: " + line.value_or("<nothing>"));
    }
    port = std::stoi(line->substr(prefix.size()));
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(std::chrono::seconds(10));
    // Targets go out byte for byte as the tests wrote them, already percent-encoded like the game's.
    client->set_url_encode(false);
}

httplib::Result ServerProcess::Get(const std::string& target) {
    return client->Get(target.c_str());
}

std::string UrlEncode(const std::string& text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    // The unsigned type keeps c >> 4 within 0 to 15 and isalnum defined for bytes above 127; "ë"
    // is C3 AB and becomes "%C3%AB".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            encoded.push_back(Hex[c >> 4]);
            encoded.push_back(Hex[c & 15]);
        }
    }
    return encoded;
}
