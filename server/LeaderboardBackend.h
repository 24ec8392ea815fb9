#pragma once

#include "AnalyticsEvent.h"
#include "PlayerRow.h"
#include "ScoreWrite.h"
#include "StatisticsLine.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Storage of the leaderboard, the statistics lines and the analytics counters.
//
// Ranking: a higher score ranks higher; of equal scores, the device that reached that score earlier ranks
// higher. Place = 1 + the number of players ranked above. Every implementation must rank identically.
//
// Every method may throw BackendUnavailable; a failed write leaves the stored data as it was.
// Implementations are safe to call from many threads at once.
class LeaderboardBackend {
public:
    virtual ~LeaderboardBackend() = default;

    virtual std::optional<PlayerRow> GetPlayer(std::string_view deviceId) = 0;
    // The row with its place filled in.
    virtual std::optional<PlayerRow> GetPlayerWithPlace(std::string_view deviceId) = 0;
    // The best `limit` rows, best first.
    virtual std::vector<PlayerRow> GetTop(int limit) = 0;

    // The reads above, reporting through `done`, from any thread, once they have their answer or have failed.
    // The defaults read at once on the calling thread. A storage that answers later leaves the caller's thread
    // free meanwhile.
    using RowDone = std::function<void(std::exception_ptr, std::optional<PlayerRow>)>;
    virtual void GetPlayerAsync(std::string_view deviceId, bool withPlace, RowDone done) {
        std::optional<PlayerRow> row;
        try {
            row = withPlace ? GetPlayerWithPlace(deviceId) : GetPlayer(deviceId);
        } catch (...) {
            done(std::current_exception(), std::nullopt);
            return;
        }
        done(nullptr, std::move(row));
    }
    // Rows that did not change since an earlier answer may come as the same shared list again.
    using TopRows = std::shared_ptr<const std::vector<PlayerRow>>;
    using TopDone = std::function<void(std::exception_ptr, TopRows)>;
    virtual void GetTopAsync(int limit, TopDone done) {
        TopRows rows;
        try {
            rows = std::make_shared<const std::vector<PlayerRow>>(GetTop(limit));
        } catch (...) {
            done(std::current_exception(), nullptr);
            return;
        }
        done(nullptr, std::move(rows));
    }

    // Raises the device's score when the new one is higher and always stores the name.
    virtual void SaveScore(const ScoreWrite& write) = 0;
    // SaveScore that reports through `done`, from any thread, once the write is stored (no error) or has failed.
    // The default stores at once on the calling thread.
    using WriteDone = std::function<void(std::exception_ptr)>;
    virtual void SaveScoreAsync(const ScoreWrite& write, WriteDone done) {
        try {
            SaveScore(write);
        } catch (...) {
            done(std::current_exception());
            return;
        }
        done(nullptr);
    }
    // The same as SaveScore for each write in order, in as few round trips as the storage allows.
    virtual void SaveScores(std::span<const ScoreWrite> writes) = 0;

    // Replaces the device's statistics line.
    virtual void SaveStatistics(const StatisticsLine& line) = 0;
    virtual std::optional<StatisticsLine> GetStatistics(std::string_view deviceId) = 0;

    // Adds one to the counter of the event on the UTC day "YYYY-MM-DD".
    virtual void CountEvent(std::string_view day, const AnalyticsEvent& event) = 0;
    // All counters of a day, ordered by name, param, value.
    virtual std::vector<AnalyticsEvent> GetEventCounts(std::string_view day) = 0;

    // Whether the storage answers right now; never throws.
    virtual bool IsReachable() = 0;
    // Short description for logs, e.g. "sqlite:/var/lib/deepdig/leaderboard.db".
    virtual std::string Describe() const = 0;
};
