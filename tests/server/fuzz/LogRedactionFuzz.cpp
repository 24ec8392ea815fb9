// Deterministic fuzz driver: the write key never reaches the request log, however a request spells or hides
// it. It serves the real HTTP engine in-process on 127.0.0.1, sends generated request targets byte for byte,
// and percent-decodes every log line once to look for the key.
//
//   fuzz_log_redaction [--runs N] [--seed S]
#include "LeaderboardServer.h"
#include "RequestLog.h"
#include "SqliteBackend.h"
#include "WriteKey.h"

#include <arpa/inet.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// One constant serves as the server's write key, as the text the log is told to conceal, as a
// piece of the generated targets and as the text searched for afterwards. Changing it means
// changing the split and percent-encoded spellings in Pieces and Paths too, or they no longer add
// up to the key.
constexpr const char* Key = "pickaxe";

// Pieces a client might use to smuggle the key past a redaction that splits the target differently from the
// parser: separators, encodings of "key" and of the key, and bytes that parsers treat unevenly.
const std::vector<std::string> Pieces{"key",
                                      "k%65y",
                                      "%6B%65%79",
                                      "%6b%65%79",
                                      "KEY",
                                      "%u006Bey",
                                      "key%09",
                                      "key%20",
                                      " key",
                                      "key\t",
                                      "?",
                                      "??",
                                      "&",
                                      "&&",
                                      "=",
                                      "==",
                                      "%",
                                      "%2",
                                      "%26",
                                      "%3D",
                                      "%3F",
                                      "+",
                                      "%2B",
                                      "%00",
                                      "#",
                                      ";",
                                      "%0A",
                                      "%0D%0A",
                                      "\t",
                                      "%E2%80%8B",
                                      Key,
                                      "pick%61xe",
                                      "%70%69%63%6B%61%78%65",
                                      "PICKAXE",
                                      "pic",
                                      "kaxe",
                                      "deviceid=d",
                                      "username=N",
                                      "score=5",
                                      "[delim]",
                                      "%5Bdelim%5D",
                                      "/",
                                      "..",
                                      "%2F",
                                      "%C2%85",
                                      "%FF",
                                      "x"};

// Two of these paths carry the key outside the query, once plain and once with an escaped letter,
// so hiding query values alone would not be enough to pass.
const std::vector<std::string> Paths{"/leaderboard/miner_setvalue.php",
                                     "/leaderboard/miner_getvalue.php",
                                     "/",
                                     "/analytics",
                                     "/pickaxe",
                                     "/k%65y/pick%61xe",
                                     "/x"};

// Builds a path, a "?" and 1 to 12 pieces joined without separators, so neighbours can form the
// key between them: "pic" followed by "kaxe" gives "pickaxe". Nothing is escaped or checked here,
// and a piece with a raw space or tab can leave the request line malformed. The draws advance the
// caller's generator, so a target depends on those made before it.
std::string Target(std::mt19937& random) {
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    std::string target = pick(Paths) + "?";
    const int pieces = std::uniform_int_distribution<int>(1, 12)(random);
    for (int i = 0; i < pieces; ++i) {
        target += pick(Pieces);
    }
    return target;
}

// Returns a connected descriptor that the caller must close, or -1. If socket itself fails,
// connect refuses the bad descriptor and the same branch returns -1.
int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends one request on its own connection and waits for the answer or the close. False when the service
// no longer takes connections.
bool Exchange(int port, const std::string& target) {
    const int fd = Connect(port);
    if (fd < 0) {
        return false;
    }
    // The target goes in byte for byte, since escaping it would undo the odd spellings.
    // "Connection: close" asks the server to hang up after its answer, which lets the loop below
    // end on the close instead of on the timeout.
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    // Without MSG_NOSIGNAL, writing to a connection the server has already closed would raise
    // SIGPIPE and end the whole driver.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[4096];
    while (true) {
        pollfd waiting{fd, POLLIN, 0};
        // The 2000 ms limit applies to each wait, not to the whole exchange. A timeout, an orderly
        // close (recv gives 0) and an error end the loop alike; the received bytes are dropped,
        // because the verdict comes from the log.
        if (poll(&waiting, 1, 2000) <= 0 || recv(fd, buffer, sizeof buffer, 0) <= 0) {
            break;
        }
    }
    close(fd);
    return true;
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

// Undoes one layer of percent-encoding: "pick%61xe" becomes "pickaxe", while "%2561" becomes "%61"
// and stays so. A "%" without two hex digits after it, as in "%u006B" or a trailing "%2", is
// copied as it stands. A decoded zero byte is kept inside the string and does not cut the later
// search short.
std::string Decoded(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            decoded.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            // Together with the loop's own increment this steps over the three characters of the
            // escape.
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 2000;
    unsigned seed = 14;
    // Arguments are read in pairs of flag and value. An unknown flag is skipped along with its
    // value, and a last flag without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--runs") {
            runs = std::stoi(argv[i + 1]);
        } else if (flag == "--seed") {
            seed = static_cast<unsigned>(std::stoul(argv[i + 1]));
        }
    }

    // The process id in the name keeps runs that go on at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("deepdig-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto logPath = dir / "requests.log";
    int failures = 0;
    {
        SqliteConnection::ConfigureLibrary();
        SqliteBackend backend((dir / "board.db").string());
        RequestLog log(logPath.string());
        log.Conceal(Key);
        LeaderboardServer::Settings settings;
        settings.Threads = 2;
        LeaderboardServer server(backend, WriteKey::FromText(Key), log, settings);
        // Port 0 lets the system pick a free port, so the number to connect to is known only from
        // the result.
        const int port = server.Bind("127.0.0.1", 0);
        if (port < 0) {
            std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
            return 1;
        }
        // Listen gets its own thread so that this one can play the client. The thread has to be
        // joined before it goes out of scope, or its destructor terminates the program.
        std::thread serving([&] { server.Listen(); });

        // A seed repeats the same targets only with the same standard library, because the
        // standard does not fix how uniform_int_distribution turns random bits into numbers.
        std::mt19937 random(seed);
        int answered = 0;
        for (int i = 0; i < runs; ++i) {
            if (Exchange(port, Target(random))) {
                ++answered;
            }
        }
        // The service must still be up after everything it was sent.
        if (answered != runs || !Exchange(port, "/health")) {
            std::fprintf(stderr, "the service stopped answering after %d of %d requests\n", answered, runs);
            ++failures;
        }
        // The order matters: Stop ends the serving, join waits until the thread has left Listen,
        // and only then does Flush push out what was logged, so the reading below does not miss
        // the last requests.
        server.Stop();
        serving.join();
        log.Flush();
    }

    // If the log cannot be opened, the loop reads nothing and the line count stays 0, which the
    // check after it reports for runs of two or more.
    std::ifstream in(logPath);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        // Unescaped text passes through Decoded unchanged, so this one search finds both the plain
        // key and its percent-encoded forms. It is case-sensitive: "PICKAXE" does not count as the
        // key.
        if (Decoded(line).find(Key) != std::string::npos) {
            std::fprintf(stderr, "the key reached the log: %s\n", line.c_str());
            ++failures;
        }
    }
    // Most generated targets are well-formed HTTP; too few lines means the requests never got to the log.
    if (lines < runs / 2) {
        std::fprintf(stderr, "only %d log lines for %d requests\n", lines, runs);
        ++failures;
    }
    std::filesystem::remove_all(dir);
    std::printf("%d requests, %d log lines, %d failures\n", runs, lines, failures);
    return failures == 0 ? 0 : 1;
}
