/*
 * Turns the argument list into a ServerOptions that starts from the defaults and is overwritten
 * flag by flag, left to right, so a repeated flag keeps its last value. Numeric values go through
 * one strict range check, and the Redis address is split into host and port by a helper that uses
 * the same check. Errors leave as std::invalid_argument, so a caller gets either a complete result
 * or none. The rule that joins two flags is checked after the loop, which makes their order
 * irrelevant. The help text is a separate literal.
 */
#include "ServerOptions.h"

#include <charconv>
#include <stdexcept>

namespace {

// Both bounds are inclusive. std::from_chars skips no spaces and takes no plus sign, so " 80" and
// "+80" are refused, and a number too large for 64 bits comes back as an error code instead of
// wrapping.
std::int64_t Number(const std::string& flag, const std::string& text, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text: "80x" parses as 80 but stops one character
    // early, and is refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(low) + " to " +
                                    std::to_string(high) + ", not '" + text + "'");
    }
    return value;
}

// The cast loses nothing, because a value that passed the check lies between two int bounds.
int Int(const std::string& flag, const std::string& text, int low, int high) {
    return static_cast<int>(Number(flag, text, low, high));
}

// "HOST:PORT" or "[IPV6]:PORT".
void ParseRedis(const std::string& text, ServerOptions& options) {
    // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:6379"
    // splits into "[::1]" and "6379".
    const auto colon = text.rfind(':');
    // A colon at the start would mean an empty host, and UsesRedis() reads an empty host as Redis
    // not being chosen.
    if (colon == std::string::npos || colon == 0) {
        throw std::invalid_argument("--redis needs HOST:PORT, not '" + text + "'");
    }
    std::string host = text.substr(0, colon);
    // The brackets only set the address apart from the port, so "[::1]" is stored as "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    options.RedisHost = host;
    // With nothing after the colon, as in "localhost:", the empty text fails the number check.
    options.RedisPort = Int("--redis", text.substr(colon + 1), 1, 65535);
}

} // namespace

ServerOptions ServerOptions::Parse(const std::vector<std::string>& arguments) {
    ServerOptions options;
    // DbPath has a default, so its content cannot tell whether the flag was given. Even "--db
    // leaderboard.db" counts as given.
    bool dbGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string flag = arguments[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign, so "--log-file=a=b" gives the value "a=b". Arguments
        // without the two dashes are not split.
        if (const auto equals = flag.find('='); flag.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = flag.substr(equals + 1);
            flag = flag.substr(0, equals);
        }
        // Yields the text after the equals sign, even when it is empty, or else takes the next
        // argument and moves i past it so that the loop does not read it as a flag. Call it at
        // most once per flag: a second call would swallow another argument. The next argument is
        // taken whatever it looks like, so a value may itself begin with dashes.
        const auto value = [&]() -> std::string {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= arguments.size()) {
                throw std::invalid_argument(flag + " needs a value");
            }
            return arguments[++i];
        };
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad flag later in the line still throws.
            options.Help = true;
        } else if (flag == "--version") {
            options.Version = true;
        } else if (flag == "--listen") {
            options.Listen = value();
        } else if (flag == "--port") {
            options.Port = Int(flag, value(), 0, 65535);
        } else if (flag == "--http-engine") {
            // Kept in a variable because the error message needs the text again.
            const auto name = value();
            const auto engine = ParseHttpEngineKind(name);
            if (!engine) {
                throw std::invalid_argument("--http-engine must be beast or microhttpd, not '" + name + "'");
            }
            options.Engine = *engine;
        } else if (flag == "--threads") {
            options.Threads = Int(flag, value(), 1, 1024);
        } else if (flag == "--max-connections") {
            options.MaxConnections = Int(flag, value(), 1, 1000000);
        } else if (flag == "--max-connections-per-ip") {
            options.MaxConnectionsPerIp = Int(flag, value(), 0, 1000000);
        } else if (flag == "--header-limit") {
            options.HeaderLimit = Number(flag, value(), 256, 1 << 20);
        } else if (flag == "--header-count-limit") {
            options.HeaderCountLimit = Int(flag, value(), 1, 10000);
        } else if (flag == "--read-timeout-ms") {
            options.ReadTimeoutMs = Int(flag, value(), 1, 3600000);
        } else if (flag == "--keep-alive-timeout-s") {
            options.KeepAliveTimeoutSeconds = Int(flag, value(), 1, 3600);
        } else if (flag == "--payload-limit") {
            options.PayloadLimit = Number(flag, value(), 0, std::int64_t{1} << 30);
        } else if (flag == "--log-file") {
            options.LogFile = value();
        } else if (flag == "--db") {
            options.DbPath = value();
            dbGiven = true;
            if (options.DbPath.empty()) {
                throw std::invalid_argument("--db needs a path");
            }
        } else if (flag == "--wal-reserve-mb") {
            options.WalReserveMb = Int(flag, value(), 0, 4096);
        } else if (flag == "--redis") {
            ParseRedis(value(), options);
        } else if (flag == "--redis-timeout-ms") {
            options.RedisTimeoutMs = Int(flag, value(), 1, 600000);
        } else if (flag == "--redis-connections") {
            options.RedisConnections = Int(flag, value(), 1, 256);
        } else if (flag == "--redis-mirror") {
            const auto text = value();
            if (text != "on" && text != "off") {
                throw std::invalid_argument("--redis-mirror takes on or off, not '" + text + "'");
            }
            // Only "on" and "off" get this far, so anything but "on" means off.
            options.RedisMirror = text == "on";
        } else if (flag == "--redis-change-log") {
            options.RedisChangeLog = Int(flag, value(), 1000, 100000000);
        } else if (flag == "--write-key-file") {
            options.WriteKeyFile = value();
        } else if (flag == "--seed-players") {
            // Zero is accepted and stays distinct from the default of -1, which means the flag was
            // not given.
            options.SeedPlayers = Number(flag, value(), 0, 100000000);
        } else {
            // Reports the argument as typed, including any "=value" part already cut from flag. No
            // value was taken on this path, so i still points at it.
            throw std::invalid_argument("unknown option '" + arguments[i] + "' (see --help)");
        }
    }
    if (dbGiven && options.UsesRedis()) {
        throw std::invalid_argument("--db and --redis exclude each other");
    }
    return options;
}

// The defaults named here are plain text, not read from the member initializers in ServerOptions.
// The same goes for the limits and the flag names checked in Parse, so a change there has to be
// repeated here.
std::string ServerOptions::Usage() {
    return R"(Usage: deepdig-leaderboard [OPTIONS]

Serves the Deepdig leaderboard, the statistics lines and the analytics counters over HTTP.

Storage (one of):
  --db PATH                  SQLite file, created when missing (default: leaderboard.db)
  --wal-reserve-mb N         set N MiB aside for the SQLite WAL at start, so that a burst of writes does not
                             wait for the file to grow; at most 1024 is used (default: 0, none)
  --redis HOST:PORT          Redis server instead of SQLite; password from DEEPDIG_REDIS_PASSWORD
  --redis-timeout-ms N       connect and command timeout for Redis (default: 1000)
  --redis-connections N      Redis connections shared by all requests; each sends the commands of every
                             request waiting for it in one go (default: 4)
  --redis-mirror on|off      answer places and top lists from an in-memory copy of the ranking, kept in step
                             with Redis through its change stream (default: on)
  --redis-change-log N       entries the change stream keeps; an instance further behind loads its copy
                             again (default: 200000)

Write key (required to serve):
  --write-key-file PATH      first line of the file is the key that score writes must carry
                             (otherwise the environment variable DEEPDIG_WRITE_KEY)

HTTP:
  --listen ADDR              address to listen on (default: 127.0.0.1)
  --port N                   port; 0 picks a free one (default: 8765)
  --http-engine NAME         beast or microhttpd: the HTTP server underneath; both take the flags below
                             (default: beast)
  --threads N                event threads; connections cost none, a request waiting on SQLite holds one
                             (default: four times the cores on SQLite, at most 64; 8 on Redis, 4 with
                             --redis-mirror off)
  --max-connections N        open connections at once; more wait in the listen queue (default: 20000)
  --max-connections-per-ip N open connections from one address; 0 for no limit, which is what a
                             service behind a proxy on the same machine needs (default: 1024)
  --header-limit BYTES       request line and header lines together; more gets 431 (default: 8192)
  --header-count-limit N     header lines of one request; more gets 431 (default: 64)
  --read-timeout-ms N        longest time to send one whole request, head and body (default: 5000)
  --keep-alive-timeout-s N   longest silence on a connection, idle or not (default: 5)
  --payload-limit BYTES      largest request body; bodies are read and dropped, more gets 413 (default: 8192)
  --log-file PATH            append request lines here instead of stderr; SIGHUP reopens it

Maintenance:
  --seed-players N           add N synthetic players "seed-1" .. "seed-N" to the storage and exit

  --help                     show this text
  --version                  show the version
)";
}
