#include "LeaderboardServer.h"

#include "BackendUnavailable.h"
#include "InputRules.h"
#include "ProtocolText.h"
#include "UtcTime.h"

#include <cstdio>

namespace {

constexpr const char* TextPlain = "text/plain; charset=utf-8";

// A request that must be answered with 400 and this reason.
struct BadRequest {
    std::string Reason;
};

void Reply(httplib::Response& response, int status, std::string_view body) {
    response.status = status;
    response.set_content(std::string(body), TextPlain);
}

std::string Required(const httplib::Request& request, const char* name) {
    if (!request.has_param(name)) {
        throw BadRequest{std::string("missing parameter: ") + name};
    }
    return request.get_param_value(name);
}

void Check(const std::optional<std::string>& error) {
    if (error) {
        throw BadRequest{*error};
    }
}

std::int64_t RequiredInteger(const httplib::Request& request, const char* name) {
    const auto value = InputRules::ParseInteger(Required(request, name));
    if (!value) {
        throw BadRequest{std::string(name) + " is not a decimal integer"};
    }
    return *value;
}

// The handling time travels to the logger in the standard Server-Timing header, which also shows it to operators.
std::string ServerTiming(std::chrono::steady_clock::duration elapsed) {
    char text[48];
    std::snprintf(text, sizeof text, "app;dur=%.3f", std::chrono::duration<double, std::milli>(elapsed).count());
    return text;
}

std::string LoggedDuration(const httplib::Response& response) {
    const auto timing = response.get_header_value("Server-Timing");
    const auto at = timing.find("dur=");
    return at == std::string::npos ? std::string("-") : timing.substr(at + 4) + "ms";
}

} // namespace

LeaderboardServer::LeaderboardServer(LeaderboardBackend& backend, WriteKey writeKey, RequestLog& log, Settings settings,
                                     Clock clock)
    : backend(backend), writeKey(std::move(writeKey)), log(log), settings(settings), clock(std::move(clock)) {
    const auto threads = static_cast<size_t>(std::max(1, settings.Threads));
    // httplib takes ownership of the queue it is handed.
    http.new_task_queue = [threads] { return std::make_unique<httplib::ThreadPool>(threads).release(); };
    http.set_read_timeout(settings.ReadTimeout);
    http.set_write_timeout(settings.WriteTimeout);
    http.set_keep_alive_timeout(settings.KeepAliveTimeoutSeconds);
    http.set_keep_alive_max_count(settings.KeepAliveMaxCount);
    http.set_payload_max_length(settings.PayloadLimit);
    // Bodies are small; waiting to coalesce them only adds latency.
    http.set_tcp_nodelay(true);

    // Runs for every response, routed or not, just before the headers go out.
    http.set_post_routing_handler([this](const httplib::Request&, httplib::Response& response) {
        response.set_header("Date", UtcTime::HttpDate(this->clock()));
        response.set_header("Cache-Control", "no-store");
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty()) {
            const char* reason = response.status == 404 ? "not found" : "bad request";
            response.set_content(reason, TextPlain);
        }
    });
    http.set_exception_handler([this](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        this->log.Message("unexpected failure while handling a request");
        Reply(response, 500, "internal error");
    });
    http.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        this->log.Request(request.remote_addr, request.method, request.target, response.status,
                          LoggedDuration(response));
    });
    RegisterRoutes();
}

void LeaderboardServer::Route(const std::string& pattern, Handler handler) {
    http.Get(pattern,
             [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
                 const auto start = std::chrono::steady_clock::now();
                 try {
                     handler(request, response);
                 } catch (const BadRequest& bad) {
                     Reply(response, 400, bad.Reason);
                 } catch (const BackendUnavailable& error) {
                     log.Message(std::string("backend unavailable: ") + error.what());
                     Reply(response, 503, "backend unavailable");
                 } catch (const std::exception& error) {
                     log.Message(std::string("request failed: ") + error.what());
                     Reply(response, 500, "internal error");
                 }
                 response.set_header("Server-Timing", ServerTiming(std::chrono::steady_clock::now() - start));
             });
}

void LeaderboardServer::RegisterRoutes() {
    Route("/",
          [](const httplib::Request&, httplib::Response& response) { Reply(response, 200, "deepdig-leaderboard"); });
    Route(R"(/leaderboard/miner_getvalue\.php)",
          [this](const httplib::Request& q, httplib::Response& r) { GetValue(q, r, false); });
    Route(R"(/leaderboard/miner_get_score_and_position\.php)",
          [this](const httplib::Request& q, httplib::Response& r) { GetValue(q, r, true); });
    Route(R"(/leaderboard/miner_getvalues_50\.php)",
          [this](const httplib::Request& q, httplib::Response& r) { GetTop(q, r); });
    Route(R"(/leaderboard/miner_setvalue\.php)",
          [this](const httplib::Request& q, httplib::Response& r) { SetValue(q, r); });
    Route(R"(/leaderboard/miner_setvalue_info_new\.php)",
          [this](const httplib::Request& q, httplib::Response& r) { SetInfo(q, r); });
    Route("/analytics", [this](const httplib::Request& q, httplib::Response& r) { CountEvent(q, r); });
    Route("/analytics/summary", [this](const httplib::Request& q, httplib::Response& r) { Summary(q, r); });
    Route("/health", [this](const httplib::Request& q, httplib::Response& r) { Health(q, r); });
}

void LeaderboardServer::GetValue(const httplib::Request& request, httplib::Response& response, bool withPlace) {
    const auto device = Required(request, "device");
    Check(InputRules::CheckDeviceId(device));
    const auto row = withPlace ? backend.GetPlayerWithPlace(device) : backend.GetPlayer(device);
    Reply(response, 200, row ? ProtocolText::Row(*row, withPlace) : std::string(ProtocolText::NoRow));
}

void LeaderboardServer::GetTop(const httplib::Request&, httplib::Response& response) {
    Reply(response, 200, ProtocolText::List(backend.GetTop(TopListSize)));
}

void LeaderboardServer::SetValue(const httplib::Request& request, httplib::Response& response) {
    // The key is checked before anything else, so an unauthorised caller learns nothing about the rules.
    if (!request.has_param("key") || !writeKey.Matches(request.get_param_value("key"))) {
        Reply(response, 403, "forbidden");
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
    backend.SaveScore(write);
    Reply(response, 200, "OK");
}

void LeaderboardServer::SetInfo(const httplib::Request& request, httplib::Response& response) {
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
    Reply(response, 200, "OK");
}

void LeaderboardServer::CountEvent(const httplib::Request& request, httplib::Response& response) {
    AnalyticsEvent event;
    event.Name = Required(request, "name");
    Check(InputRules::CheckEventText("name", event.Name, true));
    event.Param = request.get_param_value("param");
    Check(InputRules::CheckEventText("param", event.Param, false));
    event.Value = request.get_param_value("value");
    Check(InputRules::CheckEventText("value", event.Value, false));
    if (event.Param.empty() && !event.Value.empty()) {
        throw BadRequest{"value given without param"};
    }
    backend.CountEvent(UtcTime::Day(clock()), event);
    Reply(response, 200, "OK");
}

void LeaderboardServer::Summary(const httplib::Request& request, httplib::Response& response) {
    const auto day = request.has_param("day") ? request.get_param_value("day") : UtcTime::Day(clock());
    if (!InputRules::IsDay(day)) {
        throw BadRequest{"day is not of the form YYYY-MM-DD"};
    }
    std::string body;
    for (const auto& count : backend.GetEventCounts(day)) {
        body.append(count.Name).append("\t").append(count.Param).append("\t").append(count.Value).append("\t");
        body.append(std::to_string(count.Count)).append("\n");
    }
    Reply(response, 200, body);
}

void LeaderboardServer::Health(const httplib::Request&, httplib::Response& response) {
    if (backend.IsReachable()) {
        Reply(response, 200, "ok");
    } else {
        Reply(response, 503, "backend unavailable");
    }
}

int LeaderboardServer::Bind(const std::string& host, int port) {
    return http.BindWithBacklog(host, port);
}

bool LeaderboardServer::Listen() {
    return http.listen_after_bind();
}

void LeaderboardServer::Stop() {
    http.stop();
}
