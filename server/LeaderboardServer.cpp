/*
 * Turns HTTP requests into backend calls and their results into plain-text responses. The chosen
 * engine passes each request to Handle, which wraps the completion in a timer and picks a handler
 * by exact path. Score reads, the top list and score writes finish in backend callbacks, possibly
 * on another thread; the other routes answer before Handle returns. Handlers refuse input by
 * throwing BadRequest, and Failure maps both thrown and reported errors to a status. Finish adds
 * the common headers and logs the request. The formatted top list is shared between threads and
 * guarded by topBodyMutex.
 */
#include "LeaderboardServer.h"

#include "BackendUnavailable.h"
#include "InputRules.h"
#include "ProtocolText.h"
#include "UtcTime.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

// A request that must be answered with 400 and this reason.
struct BadRequest {
    // Failure sends this text to the client word for word, so it must hold nothing internal.
    std::string Reason;
};

HttpResponse Reply(int status, std::string body) {
    return HttpResponse::PlainText(status, std::move(body), false);
}

// Tests presence only; the content is left to the InputRules call that follows in each handler.
std::string Required(const HttpRequest& request, const char* name) {
    if (!request.Has(name)) {
        throw BadRequest{std::string("missing parameter: ") + name};
    }
    return request.Param(name);
}

// Turns a returned reason into an exception, so handlers run as a straight sequence and the first
// bad field decides the answer.
void Check(const std::optional<std::string>& error) {
    if (error) {
        throw BadRequest{*error};
    }
}

std::int64_t RequiredInteger(const HttpRequest& request, const char* name) {
    const auto value = InputRules::ParseInteger(Required(request, name));
    if (!value) {
        throw BadRequest{std::string(name) + " is not a decimal integer"};
    }
    return *value;
}

double Milliseconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

} // namespace

// The backend and the log are held by reference and must outlive the server. The engines are
// declared last in the class, so they are destroyed first, while the members their hooks use still
// exist.
LeaderboardServer::LeaderboardServer(LeaderboardBackend& backend, WriteKey writeKey, RequestLog& log, Settings settings,
                                     Clock clock, HttpEngineKind engine)
    : backend(backend), writeKey(std::move(writeKey)), log(log), clock(std::move(clock)) {
    auto handle = [this](const HttpRequest& request, HttpEngine::Completion done) { Handle(request, std::move(done)); };
    auto finish = [this](const HttpRequest& request, HttpResponse& response) { Finish(request, response); };
    if (engine == HttpEngineKind::Beast) {
        beast = std::make_unique<BeastHttpEngine>(settings, handle, finish);
    } else {
        microhttpd = std::make_unique<HttpEngine>(settings, handle, finish);
    }
}

// Every answer turns into a response here: a refusal becomes 400, a storage outage 503, anything else 500.
void LeaderboardServer::Handle(const HttpRequest& request, HttpEngine::Completion done) {
    // Taken before routing, so the duration covers parameter checks and storage time. The steady
    // clock does not jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    // The handling time travels to the logger in the standard Server-Timing header, which also shows it to
    // operators; a write's time includes its wait for the commit.
    auto timed = [start, done = std::move(done)](HttpResponse response) {
        char text[48];
        std::snprintf(text, sizeof text, "app;dur=%.3f", Milliseconds(std::chrono::steady_clock::now() - start));
        response.Headers.emplace_back("Server-Timing", text);
        done(std::move(response));
    };
    const auto& path = request.Path;
    try {
        // The handlers get copies of `timed`, never the moved original, because the catch below
        // needs it when one throws.
        if (path == "/leaderboard/miner_setvalue.php") {
            // The write answers once its commit is durable.
            SetValue(request, timed);
            return;
        }
        // Reads that the storage may answer later, from another thread.
        if (path == "/leaderboard/miner_getvalue.php" || path == "/leaderboard/miner_get_score_and_position.php") {
            GetValue(request, path == "/leaderboard/miner_get_score_and_position.php", timed);
            return;
        }
        if (path == "/leaderboard/miner_getvalues_50.php") {
            GetTop(timed);
            return;
        }
        // These routes run to the end on the calling thread, storage calls included.
        HttpResponse response;
        if (path == "/") {
            response = Reply(200, "deepdig-leaderboard");
        } else if (path == "/leaderboard/miner_setvalue_info_new.php") {
            response = SetInfo(request);
        } else if (path == "/analytics") {
            response = CountEvent(request);
        } else if (path == "/analytics/summary") {
            response = Summary(request);
        } else if (path == "/health") {
            response = Health();
        } else {
            response = Reply(404, "not found");
        }
        timed(std::move(response));
    } catch (...) {
        // Catches what a handler throws before its asynchronous call takes over, such as a missing
        // parameter. Later failures arrive in the backend callback, which calls Failure itself.
        timed(Failure(std::current_exception()));
    }
}

// Rethrows to recover the error's type, so `error` must not be null. Storage and internal details
// go to the log alone, while the client gets a fixed text. Backend callbacks call this too, so it
// can run on their threads.
HttpResponse LeaderboardServer::Failure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const BadRequest& bad) {
        return Reply(400, bad.Reason);
    } catch (const BackendUnavailable& unavailable) {
        log.Message(std::string("backend unavailable: ") + unavailable.what());
        return Reply(503, "backend unavailable");
    } catch (const std::exception& other) {
        log.Message(std::string("request failed: ") + other.what());
        return Reply(500, "internal error");
    } catch (...) {
        log.Message("unexpected failure while handling a request");
        return Reply(500, "internal error");
    }
}

void LeaderboardServer::Finish(const HttpRequest& request, HttpResponse& response) {
    response.Headers.emplace_back("Date", UtcTime::HttpDate(clock()));
    response.Headers.emplace_back("Cache-Control", "no-store");
    std::string duration = "-";
    // Reads back the time that Handle put in the header: "app;dur=12.346" is logged as "12.346ms".
    // A response without that header is logged with "-".
    for (const auto& [name, value] : response.Headers) {
        if (name == "Server-Timing") {
            const auto at = value.find("dur=");
            duration = at == std::string::npos ? std::string("-") : value.substr(at + 4) + "ms";
        }
    }
    log.Request(request.Remote, request.Method, request.Path, request.Query, response.Status, duration);
}

void LeaderboardServer::GetValue(const HttpRequest& request, bool withPlace, HttpEngine::Completion done) {
    const auto device = Required(request, "device");
    Check(InputRules::CheckDeviceId(device));
    // `device` dies when this method returns, so a backend that answers later must keep its own
    // copy.
    backend.GetPlayerAsync(
        device, withPlace,
        [this, withPlace, done = std::move(done)](std::exception_ptr error, std::optional<PlayerRow> row) {
            if (error) {
                done(Failure(error));
                return;
            }
            // An unknown device is not an error: it gets 200 with NoRow as the body.
            done(Reply(200, row ? ProtocolText::Row(*row, withPlace) : std::string(ProtocolText::NoRow)));
        });
}

void LeaderboardServer::GetTop(HttpEngine::Completion done) {
    backend.GetTopAsync(
        TopListSize, [this, done = std::move(done)](std::exception_ptr error, LeaderboardBackend::TopRows rows) {
            // Missing rows without an error also count as a failure and give 500, since the rows
            // are dereferenced below.
            if (error || !rows) {
                done(Failure(error ? error : std::make_exception_ptr(std::runtime_error("no top list"))));
                return;
            }
            // A storage that hands out the same shared rows while they last saves formatting the list again.
            std::shared_ptr<const TopBody> body;
            {
                std::lock_guard lock(topBodyMutex);
                // Only the pointer is copied under the lock; formatting happens outside it, so
                // other requests need not wait.
                body = topBody;
            }
            // Compares addresses, not contents. The kept body owns its rows, so a new list cannot
            // reuse their address and be mistaken for them.
            if (!body || body->Rows != rows) {
                // Two threads may format at the same time; each answers with its own body and the
                // last one stays cached. If that is the older list, the next request with other
                // rows just formats again.
                body = std::make_shared<const TopBody>(TopBody{rows, ProtocolText::List(*rows)});
                std::lock_guard lock(topBodyMutex);
                topBody = body;
            }
            auto response = Reply(200, {});
            // Points at the text but shares ownership of the whole TopBody, so the text outlives a
            // replacement of `topBody` without being copied.
            response.SharedBody = std::shared_ptr<const std::string>(body, &body->Body);
            done(std::move(response));
        });
}

void LeaderboardServer::SetValue(const HttpRequest& request, HttpEngine::Completion done) {
    // The key is checked before anything else, so an unauthorised caller learns nothing about the rules.
    if (!request.Has("key") || !writeKey.Matches(request.Param("key"))) {
        done(Reply(403, "forbidden"));
        return;
    }
    ScoreWrite write;
    write.DeviceId = Required(request, "deviceid");
    Check(InputRules::CheckDeviceId(write.DeviceId));
    write.UserName = Required(request, "username");
    Check(InputRules::CheckUserName(write.UserName));
    const auto score = InputRules::ParseScore(Required(request, "score"));
    if (!score) {
        throw BadRequest{"score is not a whole number from 1 to 2147483647"};
    }
    write.Score = *score;
    // OK means stored, not raised: with 500 on record, a write of 300 keeps 500, updates the name
    // and still gets OK.
    backend.SaveScoreAsync(write, [this, done = std::move(done)](std::exception_ptr error) {
        if (!error) {
            done(Reply(200, "OK"));
            return;
        }
        done(Failure(error));
    });
}

HttpResponse LeaderboardServer::SetInfo(const HttpRequest& request) {
    StatisticsLine line;
    line.DeviceId = Required(request, "deviceid");
    Check(InputRules::CheckDeviceId(line.DeviceId));
    line.Gems = RequiredInteger(request, "gems");
    line.Weapons = RequiredInteger(request, "weapons");
    line.GemsDetails = Required(request, "gemsdetails");
    Check(InputRules::CheckDetails("gemsdetails", line.GemsDetails));
    line.TimeDetails = RequiredInteger(request, "timedetails");
    line.PrestigeDetails = Required(request, "prestigedetails");
    Check(InputRules::CheckDetails("prestigedetails", line.PrestigeDetails));
    // Milliseconds since the Unix epoch by the server's clock; the client does not supply this
    // time.
    line.ReceivedAtMs = std::chrono::duration_cast<std::chrono::milliseconds>(clock().time_since_epoch()).count();
    backend.SaveStatistics(line);
    return Reply(200, "OK");
}

HttpResponse LeaderboardServer::CountEvent(const HttpRequest& request) {
    AnalyticsEvent event;
    event.Name = Required(request, "name");
    Check(InputRules::CheckEventText("name", event.Name, true));
    event.Param = request.Param("param");
    Check(InputRules::CheckEventText("param", event.Param, false));
    event.Value = request.Param("value");
    Check(InputRules::CheckEventText("value", event.Value, false));
    // Keeps a value tied to a param: name "start" alone passes, as does "start", "level", "3", but
    // "start" with only the value "3" gets 400.
    if (event.Param.empty() && !event.Value.empty()) {
        throw BadRequest{"value given without param"};
    }
    // The injected clock picks the day, so the caller cannot count into another one.
    backend.CountEvent(UtcTime::Day(clock()), event);
    return Reply(200, "OK");
}

HttpResponse LeaderboardServer::Summary(const HttpRequest& request) {
    const auto day = request.Has("day") ? request.Param("day") : UtcTime::Day(clock());
    if (!InputRules::IsDay(day)) {
        throw BadRequest{"day is not of the form YYYY-MM-DD"};
    }
    std::string body;
    // One line per counter, with tabs between name, param, value and count. Empty fields keep
    // their tabs, so the count stays in the fourth column. A day without events gives an empty
    // body.
    for (const auto& count : backend.GetEventCounts(day)) {
        body.append(count.Name).append("\t").append(count.Param).append("\t").append(count.Value).append("\t");
        body.append(std::to_string(count.Count)).append("\n");
    }
    return Reply(200, body);
}

HttpResponse LeaderboardServer::Health() {
    // Unlike a 503 from Failure, this one writes no "backend unavailable" message to the log.
    return backend.IsReachable() ? Reply(200, "ok") : Reply(503, "backend unavailable");
}

int LeaderboardServer::Bind(const std::string& host, int port) {
    // Whether `beast` is set selects the engine here and in Listen and Stop.
    return beast ? beast->Bind(host, port) : microhttpd->Bind(host, port);
}

bool LeaderboardServer::Listen() {
    return beast ? beast->Listen() : microhttpd->Listen();
}

void LeaderboardServer::Stop() {
    if (beast) {
        beast->Stop();
    } else {
        microhttpd->Stop();
    }
}
