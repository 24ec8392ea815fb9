// How the real executable reads requests off the wire: pipelining, bodies, and the limits on heads and bodies.
#include "ServerProcess.h"
#include "TempDir.h"

#include <algorithm>
#include <arpa/inet.h>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A plain TCP connection that sends exactly the bytes it is given.
class RawConnection {
public:
    explicit RawConnection(int port) {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The kernel completes the handshake for a connection in the listen queue, so success here
        // does not mean that the server has accepted it yet.
        connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    ~RawConnection() { close(fd); }

    bool Connected() const { return connected; }

    // False once the server stopped taking bytes.
    bool Send(std::string_view bytes) {
        // send may take just part of the bytes, so the rest is offered again until nothing is
        // left. MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the whole test program.
        while (!bytes.empty()) {
            const auto sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }

    // Everything the server sends until it closes the connection or stays silent for `quiet`.
    std::string Receive(std::chrono::milliseconds quiet = 1500ms) {
        std::string received;
        char buffer[65536];
        // The quiet time starts again with each piece received, so it limits the silence and not
        // the whole call. With 700ms, a server that keeps the connection open costs the caller
        // 700ms after the last byte.
        while (true) {
            pollfd waiting{fd, POLLIN, 0};
            if (poll(&waiting, 1, static_cast<int>(quiet.count())) <= 0) {
                closedByServer = false;
                return received;
            }
            // Zero is an orderly close and a negative result an error such as a reset. Both count
            // as closed by the server, and what arrived before is still returned.
            const auto got = recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                closedByServer = true;
                return received;
            }
            received.append(buffer, static_cast<size_t>(got));
        }
    }
    // Tells how the last Receive ended, so it means nothing before the first one.
    bool ClosedByServer() const { return closedByServer; }

private:
    int fd = -1;
    bool connected = false;
    bool closedByServer = false;
};

// The status codes of the responses in a received stream, in order.
std::vector<int> Statuses(const std::string& stream) {
    std::vector<int> statuses;
    // The three digits start 9 characters in, right after "HTTP/1.1 ". The search ignores
    // Content-Length, so it also finds responses that a wrongly framed stream would hide.
    for (auto at = stream.find("HTTP/1.1 "); at != std::string::npos; at = stream.find("HTTP/1.1 ", at + 1)) {
        statuses.push_back(std::stoi(stream.substr(at + 9, 3)));
    }
    return statuses;
}

// Takes the resident size from Linux's /proc. stoll skips the blanks before the number and stops
// at the unit after it. Without such a line, as when the process is gone, the result is -1.
std::int64_t ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stoll(line.substr(6));
        }
    }
    return -1;
}

// Also appended to other requests as a probe: whether it is answered shows where the server
// believes the request before it ended.
const std::string Get = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";

class ServerFramingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The limit of 1000 bytes lies between the small bodies that must be read and dropped and
        // the 2048 and 100000 byte bodies that must be refused.
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--db", (dir / "board.db").string(), "--payload-limit", "1000"},
            (dir / "stderr.log").string());
    }
    TempDir dir;
    std::unique_ptr<ServerProcess> server;
};

TEST_F(ServerFramingTest, AnswersPipelinedRequestsAllAndInOrder) {
    RawConnection connection(server->Port());
    ASSERT_TRUE(connection.Connected());
    std::string burst;
    // Found and missing targets alternate, so a swapped or lost answer changes the list of
    // statuses.
    for (const char* target : {"/health", "/missing", "/leaderboard/miner_getvalue.php?device=d", "/nope", "/"}) {
        burst += "GET " + std::string(target) + " HTTP/1.1\r\nHost: x\r\n\r\n";
    }
    ASSERT_TRUE(connection.Send(burst));
    const auto stream = connection.Receive(700ms);
    EXPECT_EQ(Statuses(stream), (std::vector<int>{200, 404, 200, 404, 200})) << stream;
    // "ok" is the body of the first answer and "none" that of the third, for a device without a
    // row. The blank line in front ties each match to the start of a body.
    EXPECT_LT(stream.find("\r\n\r\nok"), stream.find("\r\n\r\nnone"));
    EXPECT_NE(stream.find("\r\n\r\ndeepdig-leaderboard"), std::string::npos);
}

TEST_F(ServerFramingTest, SendsTheSameTopListToEveryRequestAndNoBodyToAHead) {
    RawConnection writer(server->Port());
    std::string writes;
    // Scores are 7 to 420 in steps of 7, so the best 50 are dev-11 to dev-60 and dev-10 is the
    // first one left out. All 60 writes go down one connection, and their answers are awaited
    // before the list is read.
    for (int i = 1; i <= 60; ++i) {
        writes += "GET /leaderboard/miner_setvalue.php?key=" + std::string(ServerProcess::Key) + "&deviceid=dev-" +
                  std::to_string(i) + "&username=Miner" + std::to_string(i) + "&score=" + std::to_string(i * 7) +
                  " HTTP/1.1\r\nHost: x\r\n\r\n";
    }
    ASSERT_TRUE(writer.Send(writes));
    ASSERT_EQ(Statuses(writer.Receive(700ms)), std::vector<int>(60, 200));

    const std::string top = " /leaderboard/miner_getvalues_50.php HTTP/1.1\r\nHost: x\r\n\r\n";
    RawConnection connection(server->Port());
    ASSERT_TRUE(connection.Send("GET" + top + "HEAD" + top + "GET" + top + Get));
    const auto stream = connection.Receive(700ms);
    ASSERT_EQ(Statuses(stream), (std::vector<int>{200, 200, 200, 200})) << stream;
    // Each answer ends where its Content-Length says: a HEAD that sent the body would shift the next status.
    std::vector<std::string> bodies;
    std::vector<std::size_t> lengths;
    // Walks the stream by each answer's own Content-Length. The number starts 16 characters after
    // the start of the field name. Answer 1 is the HEAD, which announces a length but has no body
    // to step over.
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const auto headEnd = stream.find("\r\n\r\n", at);
        ASSERT_NE(headEnd, std::string::npos);
        const auto head = stream.substr(at, headEnd - at);
        const auto field = head.find("Content-Length: ");
        ASSERT_NE(field, std::string::npos) << head;
        lengths.push_back(std::stoul(head.substr(field + 16)));
        const auto size = i == 1 ? 0 : lengths.back();
        bodies.push_back(stream.substr(headEnd + 4, size));
        at = headEnd + 4 + size;
    }
    // No bytes may be left over after the fourth answer.
    EXPECT_EQ(at, stream.size());
    EXPECT_EQ(bodies[0], bodies[2]);
    // HEAD must announce the size that a GET of the same list really has.
    EXPECT_EQ(lengths[1], bodies[0].size());
    EXPECT_NE(bodies[0].find("dev-60[delim]Miner60[delim]420[endl]"), std::string::npos) << bodies[0];
    EXPECT_EQ(bodies[0].find("dev-10[delim]"), std::string::npos) << "only the best 50 are listed";
    EXPECT_EQ(bodies[3], "ok");
}

TEST_F(ServerFramingTest, ReadsAndDropsTheBodyOfAGetInsteadOfRunningIt) {
    // 34 bytes long, so the chunked variant announces it as hexadecimal 22. If the server ran it
    // as a request, a 404 would show up between the two 200s.
    const std::string smuggled = "GET /missing HTTP/1.1\r\nHost: x\r\n\r\n";
    for (const std::string& framing :
         {"Content-Length: " + std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled,
          "Transfer-Encoding: chunked\r\n\r\n" + (std::stringstream() << std::hex << smuggled.size()).str() + "\r\n" +
              smuggled + "\r\n0\r\n\r\n"}) {
        RawConnection connection(server->Port());
        // Each framing brings its last header, the blank line and the body, so Get starts exactly
        // where the body ends. Reading too little or too much would spoil the second status.
        ASSERT_TRUE(connection.Send("GET /health HTTP/1.1\r\nHost: x\r\n" + framing + Get));
        const auto stream = connection.Receive(700ms);
        EXPECT_EQ(Statuses(stream), (std::vector<int>{200, 200})) << framing << "\n" << stream;
    }
}

TEST_F(ServerFramingTest, RefusesRequestsOverALimitAndClosesTheConnection) {
    struct Case {
        std::string Name;
        std::string Request;
        int Status;
    };
    std::string manyHeaders;
    // Together these lines come to just 990 bytes, so it is their number that gets refused, while
    // the long header case sends 10000 characters in a single line.
    for (int i = 0; i < 100; ++i) {
        manyHeaders += "X-H" + std::to_string(i) + ": v\r\n";
    }
    // The chunked case announces no total: its one chunk is hexadecimal 800, or 2048 bytes, so the
    // limit of 1000 has to be applied while the body is read.
    const std::vector<Case> cases{
        {"body over the payload limit",
         "GET /health HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n" + std::string(100000, 'b'), 413},
        {"chunked body over the payload limit",
         "GET /health HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n800\r\n" + std::string(2048, 'b') +
             "\r\n0\r\n\r\n",
         413},
        {"negative length", "GET /health HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n", 400},
        {"long header line", "GET /health HTTP/1.1\r\nHost: x\r\nX-Long: " + std::string(10000, 'h') + "\r\n\r\n", 431},
        {"too many header lines", "GET /health HTTP/1.1\r\nHost: x\r\n" + manyHeaders + "\r\n", 431},
    };
    for (const auto& c : cases) {
        RawConnection connection(server->Port());
        // The result of Send is ignored because the server may refuse and close while the request
        // is still being sent. What comes back decides the case.
        connection.Send(c.Request + Get);
        const auto stream = connection.Receive();
        const auto statuses = Statuses(stream);
        ASSERT_FALSE(statuses.empty()) << c.Name;
        // The request after the refused one is never answered. (libmicrohttpd 0.9.75 sends the head of its own
        // 400 for a malformed length twice; the status is still the first thing the client reads.)
        EXPECT_EQ(std::count(statuses.begin(), statuses.end(), c.Status), statuses.size()) << c.Name << "\n"
                                                                                           << stream.substr(0, 500);
        // The rest of a refused request may still be on its way, and on a connection kept open it
        // could be read as the next request.
        EXPECT_TRUE(connection.ClosedByServer()) << c.Name;
    }
    // A new connection is still served, so the refusals cost just the connections they were sent
    // on.
    auto fine = server->Get("/health");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->status, 200);
}

TEST_F(ServerFramingTest, EndlessHeadersDoNotGrowTheService) {
    const auto before = ResidentKiB(server->Process().Pid());
    const std::string lines = [] {
        std::string text;
        // Each line is 102 bytes, so the text ends up just over 1 MiB.
        while (text.size() < (1 << 20)) {
            text += "X-Filler: " + std::string(90, 'f') + "\r\n";
        }
        return text;
    }();
    // The first flood is many complete header lines, the second a single line that never ends. The
    // connections live inside the loop, so the first eight are closed before the second flood
    // begins.
    for (const std::string& flood : {lines, std::string(1 << 20, 'n')}) {
        std::vector<std::unique_ptr<RawConnection>> connections;
        for (int i = 0; i < 8; ++i) {
            connections.push_back(std::make_unique<RawConnection>(server->Port()));
            ASSERT_TRUE(connections.back()->Send("GET /health HTTP/1.1\r\nHost: x\r\n"));
        }
        // 8 x 32 MB offered; the service stops reading long before.
        for (auto& connection : connections) {
            // The work is done in the condition: the loop ends after 32 rounds or at the first
            // Send that fails because the server has closed.
            for (int i = 0; i < 32 && connection->Send(flood); ++i) {
            }
        }
    }
    const auto after = ResidentKiB(server->Process().Pid());
    // The bound is a fixed 64 MiB, a quarter of the 256 MiB offered in each flood. The size before
    // serves the failure message alone.
    EXPECT_LT(after, 64 * 1024) << "resident " << before << " KiB before, " << after << " KiB after";
    auto fine = server->Get("/health");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->status, 200);
}

} // namespace

TEST(ServerConnectionLimitTest, KeepsAnsweringAtTheConnectionLimitAndStopsCleanly) {
    TempDir dir;
    ServerProcess server({"--db", (dir / "board.db").string(), "--max-connections", "4", "--threads", "8"},
                         (dir / "stderr.log").string());
    // Twice the limit: the second half waits in the listen queue until the first half has gone.
    std::vector<std::unique_ptr<RawConnection>> first;
    std::vector<std::unique_ptr<RawConnection>> waiting;
    for (int i = 0; i < 8; ++i) {
        auto connection = std::make_unique<RawConnection>(server.Port());
        ASSERT_TRUE(connection->Connected());
        (i < 4 ? first : waiting).push_back(std::move(connection));
    }
    for (auto& connection : first) {
        ASSERT_TRUE(connection->Send(Get));
        EXPECT_EQ(Statuses(connection->Receive(300ms)), std::vector<int>{200});
    }
    // Closing the first four frees their places. Until then the waiting four are connected but get
    // no answer.
    first.clear();
    for (auto& connection : waiting) {
        ASSERT_TRUE(connection->Send(Get));
        EXPECT_EQ(Statuses(connection->Receive(500ms)), std::vector<int>{200});
    }
    server.Process().Signal(SIGTERM);
    EXPECT_EQ(server.Process().Wait(5s), 0);
}

TEST(ServerConnectionLimitTest, RefusesConnectionsOverThePerAddressLimitByClosing) {
    TempDir dir;
    ServerProcess server({"--db", (dir / "board.db").string(), "--max-connections-per-ip", "2"},
                         (dir / "stderr.log").string());
    RawConnection first(server.Port());
    RawConnection second(server.Port());
    // Both connections are answered before the third is opened, so both already count towards the
    // limit of 2.
    ASSERT_TRUE(first.Send(Get));
    ASSERT_TRUE(second.Send(Get));
    EXPECT_EQ(Statuses(first.Receive(300ms)), std::vector<int>{200});
    EXPECT_EQ(Statuses(second.Receive(300ms)), std::vector<int>{200});

    RawConnection third(server.Port());
    third.Send(Get);
    // An empty result alone could also be a slow server. Together with ClosedByServer it shows
    // that the connection was closed without an answer.
    EXPECT_TRUE(third.Receive(1000ms).empty());
    EXPECT_TRUE(third.ClosedByServer());
    // The two that got in are still served.
    ASSERT_TRUE(first.Send(Get));
    EXPECT_EQ(Statuses(first.Receive(300ms)), std::vector<int>{200});
}

TEST(ServerConnectionLimitTest, ClosesAKeepAliveConnectionAfterTheIdleTime) {
    TempDir dir;
    ServerProcess server({"--db", (dir / "board.db").string(), "--keep-alive-timeout-s", "1"},
                         (dir / "stderr.log").string());
    RawConnection connection(server.Port());
    ASSERT_TRUE(connection.Send(Get));
    EXPECT_EQ(Statuses(connection.Receive(300ms)), std::vector<int>{200});
    // After 300ms of silence the 1 second idle time has not passed, so the connection must still
    // be open.
    EXPECT_FALSE(connection.ClosedByServer());
    const auto start = std::chrono::steady_clock::now();
    // Waits up to 4 seconds for the close. The 3500ms bound leaves slack over the 1 second set,
    // yet fails if the wait merely runs out.
    EXPECT_TRUE(connection.Receive(4000ms).empty());
    EXPECT_TRUE(connection.ClosedByServer());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3500ms);
}
