#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Singletone.h"
#include "engine/core/Task.h"
#include "online/LeaderboardData.h"

namespace engine {
class World;
}

// The client of the leaderboard service. Every request waits, frame by frame, until the device reports network
// reachability, is sent once and never retried. A read that fails logs "[Server] ERROR " with the operation's
// name; a write that fails says nothing; either way the state is left as it was.
//
// While the service cannot be reached only the newest score write waits: a newer best level replaces the one
// still waiting, so a long game offline neither piles up requests nor sends stale scores afterwards.
//
// A request runs as a timed sequence of `runner` (the leaderboard itself when none is given): when the runner is
// hidden or destroyed while the request waits, the request is dropped.
class Leaderboard : public Singletone<Leaderboard> {
public:
    using Data = LeaderboardData;
    using NameLoaded = std::function<void(const std::string& name)>;

    static constexpr const char* EmptyNickName = "{empty}";
    // One client for the whole game: what it has read, and a best score being written, outlive an evacuation.
    static constexpr bool IsPersistent = true;

    // The name last loaded from or typed for the service, shared World-wide; "{empty}" until then.
    static std::string& LoadedNickName();

    // The top list as last read.
    std::vector<Data> UsersData;
    // The player's own row as last read.
    std::optional<Data> PlayerData;
    // Reads that failed so far; a screen waiting for a read tells a failure from a slow answer by it.
    std::uint64_t ReadFailures = 0;

    // Reads the player's row; on success sets PlayerData, the progress record's UserName and LoadedNickName to
    // the row's name, then calls onNameLoaded with it.
    void LoadNickName(NameLoaded onNameLoaded, engine::Component* runner = nullptr);
    // The same request; on success only sets PlayerData.
    void GetPlayerScore(const std::string& device, engine::Component* runner = nullptr);
    // On success sets PlayerData with its place.
    void GetPlayerScoreAndPlace(const std::string& device, engine::Component* runner = nullptr);
    // On success replaces UsersData with the rows in the order received.
    void GetTopScores(engine::Component* runner = nullptr);
    // Writes the current name and best level, unless the held row is marked with score -1.
    void SaveUserScore(engine::Component* runner = nullptr);
    // The write request itself; nothing is sent for a score of 0 or less.
    void SaveScore(const std::string& deviceID, const std::string& userName, std::int32_t score,
                   engine::Component* runner = nullptr);
    // Sends the economy statistics line once the best level is 200 or more.
    void SendDataInfo(std::int32_t gems, std::int32_t weaponFragments, engine::Component* runner = nullptr);

    void OnDestroy() override;

private:
    enum class Access { Read, Write };
    // Runs with the body of a successful response; only called while the leaderboard still exists.
    using OnBody = std::function<void(Leaderboard& self, const std::string& body)>;

    // `scoreTicket` is 0, or the number of a score write that gives up waiting once a newer one is started.
    void Start(engine::Component* runner, std::string operation, Access access, std::string url, OnBody onBody,
               std::uint64_t scoreTicket = 0);
    static engine::Task Request(std::weak_ptr<Leaderboard*> self, engine::World& world, std::string operation,
                                Access access, std::string url, OnBody onBody, std::uint64_t scoreTicket);
    std::string BaseUrl() const;

    // Requests may outlive the leaderboard when they run on another object; they reach it only through this.
    std::shared_ptr<Leaderboard*> self = std::make_shared<Leaderboard*>(this);
};
