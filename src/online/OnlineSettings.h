#pragma once

#include <string>

// Where the online services are and how long a request may take. The app fills this World-wide state from its
// settings file before the first request (World::State<OnlineSettings>()); the defaults suit a service running
// on this machine.
struct OnlineSettings {
    // Ends with the path segment "leaderboard/"; every leaderboard request path is relative to it.
    std::string LeaderboardBaseUrl = "http://127.0.0.1:8765/leaderboard/";
    // The word the service checks on score writes. It is never built into the game: it comes from the settings.
    std::string LeaderboardWriteKey;
    // The service's analytics endpoint; events are sent as ?name=…&param=…&value=…. Empty: events are kept in
    // analytics.jsonl in the data folder instead.
    std::string AnalyticsUrl;
    // Any web server whose responses carry a standard Date header; the clock check reads only that header.
    std::string TimeServerUrl = "http://127.0.0.1:8765/";
    // A hung service must not hold a request for ever.
    double ConnectTimeoutSeconds = 10.0;
    double TotalTimeoutSeconds = 20.0;
};
