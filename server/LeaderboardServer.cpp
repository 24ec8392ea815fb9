#include "LeaderboardServer.h"

#include "BackendUnavailable.h"
#include "InputRules.h"
#include "ProtocolText.h"
#include "UtcTime.h"

#include <cstdio>
#include <exception>

namespace {

constexpr const char* TextPlain = "text/plain; charset=utf-8";

// A request that must be answered with 400 and this reason.
struct BadRequest {
    std::string Reason;
};

HttpResponse Reply(int status, std::string body) {
    HttpResponse response;
    response.Status = status;
    response.Body = std::move(body);
    response.Headers.emplace_back("Content-Type", TextPlain);
    return response;
}

std::string Required(const HttpRequest& request, const char* name) {
    if (!request.Has(name)) {
        throw BadRequest{std::string("missing parameter: ") + name};
    }
    return request.Param(name);
}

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
    const auto start = std::chrono::steady_clock::now();
    // The handling time travels to the logger in the standard Server-Timing header, which also shows it to
    // operators; a write's time includes its wait for the commit.
    auto timed = [start, done = std::move(done)](HttpResponse response) {
        char text[48];
        std::snprintf(text, sizeof text, "app;dur=%.3f", Milliseconds(std::chrono::steady_clock::now() - start));
        response.Headers.emplace_back("Server-Timing", text);
        done(std::move(response));
    };
    auto failed = [this](std::exception_ptr error) {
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
    };
    const auto& path = request.Path;
    try {
        if (path == "/leaderboard/miner_setvalue.php") {
            // The write answers once its commit is durable.
            SetValue(request, timed);
            return;
        }
        HttpResponse response;
        if (path == "/") {
            response = Reply(200, "deepdig-leaderboard");
        } else if (path == "/leaderboard/miner_getvalue.php") {
            response = GetValue(request, false);
        } else if (path == "/leaderboard/miner_get_score_and_position.php") {
            response = GetValue(request, true);
        } else if (path == "/leaderboard/miner_getvalues_50.php") {
            response = GetTop();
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
        timed(failed(std::current_exception()));
    }
}

void LeaderboardServer::Finish(const HttpRequest& request, HttpResponse& response) {
    response.Headers.emplace_back("Date", UtcTime::HttpDate(clock()));
    response.Headers.emplace_back("Cache-Control", "no-store");
    std::string duration = "-";
    for (const auto& [name, value] : response.Headers) {
        if (name == "Server-Timing") {
            const auto at = value.find("dur=");
            duration = at == std::string::npos ? std::string("-") : value.substr(at + 4) + "ms";
        }
    }
    log.Request(request.Remote, request.Method, request.Path, request.Query, response.Status, duration);
}

HttpResponse LeaderboardServer::GetValue(const HttpRequest& request, bool withPlace) {
    const auto device = Required(request, "device");
    Check(InputRules::CheckDeviceId(device));
    const auto row = withPlace ? backend.GetPlayerWithPlace(device) : backend.GetPlayer(device);
    return Reply(200, row ? ProtocolText::Row(*row, withPlace) : std::string(ProtocolText::NoRow));
}

HttpResponse LeaderboardServer::GetTop() {
    return Reply(200, ProtocolText::List(backend.GetTop(TopListSize)));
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
    backend.SaveScoreAsync(write, [this, done = std::move(done)](std::exception_ptr error) {
        if (!error) {
            done(Reply(200, "OK"));
            return;
        }
        try {
            std::rethrow_exception(error);
        } catch (const BackendUnavailable& unavailable) {
            log.Message(std::string("backend unavailable: ") + unavailable.what());
            done(Reply(503, "backend unavailable"));
        } catch (const std::exception& other) {
            log.Message(std::string("request failed: ") + other.what());
            done(Reply(500, "internal error"));
        } catch (...) {
            done(Reply(500, "internal error"));
        }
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
    if (event.Param.empty() && !event.Value.empty()) {
        throw BadRequest{"value given without param"};
    }
    backend.CountEvent(UtcTime::Day(clock()), event);
    return Reply(200, "OK");
}

HttpResponse LeaderboardServer::Summary(const HttpRequest& request) {
    const auto day = request.Has("day") ? request.Param("day") : UtcTime::Day(clock());
    if (!InputRules::IsDay(day)) {
        throw BadRequest{"day is not of the form YYYY-MM-DD"};
    }
    std::string body;
    for (const auto& count : backend.GetEventCounts(day)) {
        body.append(count.Name).append("\t").append(count.Param).append("\t").append(count.Value).append("\t");
        body.append(std::to_string(count.Count)).append("\n");
    }
    return Reply(200, body);
}

HttpResponse LeaderboardServer::Health() {
    return backend.IsReachable() ? Reply(200, "ok") : Reply(503, "backend unavailable");
}

int LeaderboardServer::Bind(const std::string& host, int port) {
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
