/*
 * Talks to the score service through GET requests, for reads and writes alike. Each operation
 * builds its URL and passes it to Start, which runs Request as a coroutine on the given runner or
 * on the leaderboard itself. Request waits for the network, sends, waits for the answer and gives
 * a successful body to the operation's handler, which stores the parsed result in PlayerData or
 * UsersData. Requests may outlive the leaderboard, so they reach it only through a weak pointer to
 * a slot that OnDestroy sets to null.
 */
#include "online/Leaderboard.h"

#include <exception>

#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Reachability.h"
#include "online/LeaderboardProtocol.h"
#include "online/OnlineSettings.h"
#include "progress/Progress.h"

namespace {

constexpr const char* ErrorPrefix = "[Server] ERROR ";

// Kept with the World instead of the component, so the static LoadedNickName can be read without a
// leaderboard.
struct LoadedNickNameState {
    std::string Value = Leaderboard::EmptyNickName;
};

// The number of the newest score write, World-wide.
struct LatestScoreWrite {
    // Incremented before use, so the first write gets 1 and 0 is free to mean a request without a
    // ticket.
    std::uint64_t Ticket = 0;
};

// Shared by the coroutine and the HTTP callback, so it stays alive for whichever of the two ends
// last.
struct PendingResponse {
    bool Done = false;
    engine::HttpResponse Response;
};

// Built outside the coroutine body: g++ 12 destroys the captures of a lambda written inside a co_await
// expression twice (a shared_ptr capture then frees what a callback still holds).
engine::HttpClient::Callback Deliver(const std::shared_ptr<PendingResponse>& pending) {
    return [pending](const engine::HttpResponse& response) {
        // Stored before Done is set, because Done tells the waiting coroutine that the response
        // can be read.
        pending->Response = response;
        pending->Done = true;
    };
}

std::function<bool()> IsDone(const std::shared_ptr<PendingResponse>& pending) {
    return [pending] { return pending->Done; };
}

std::int32_t TimeSpentSeconds(Progress::Game& game) {
    // The first achievement of this type decides; a record without one reports 0 seconds.
    for (const auto& achievement : game.Achievements) {
        if (achievement.Type == "TimeSpent") {
            return achievement.Value;
        }
    }
    return 0;
}

} // namespace

std::string& Leaderboard::LoadedNickName() {
    return engine::World::Current().State<LoadedNickNameState>().Value;
}

// The slot is cleared first: a request on another runner can still finish after this, and it drops
// its result when it finds null.
void Leaderboard::OnDestroy() {
    *self = nullptr;
    Singletone<Leaderboard>::OnDestroy();
}

std::string Leaderboard::BaseUrl() const {
    return GetWorld().State<OnlineSettings>().LeaderboardBaseUrl;
}

// The callback runs only after a row was parsed. A failed request or an answer without a row
// leaves the names as they were, and the caller hears nothing.
void Leaderboard::LoadNickName(NameLoaded onNameLoaded, engine::Component* runner) {
    const std::string device = GetWorld().GetPlatform().DeviceId();
    Start(runner, "LoadNickName", Access::Read, LeaderboardProtocol::GetValueUrl(BaseUrl(), device),
          [onNameLoaded = std::move(onNameLoaded)](Leaderboard& leaderboard, const std::string& body) {
              auto row = LeaderboardProtocol::ParseRow(body, false);
              if (!row) {
                  return;
              }
              // Copied, not moved, because the name is still read from the row below.
              leaderboard.PlayerData = row;
              Progress::game().UserName = row->UserName;
              LoadedNickName() = row->UserName;
              if (onNameLoaded) {
                  onNameLoaded(LoadedNickName());
              }
          });
}

void Leaderboard::GetPlayerScore(const std::string& device, engine::Component* runner) {
    Start(runner, "GetPlayerScore", Access::Read, LeaderboardProtocol::GetValueUrl(BaseUrl(), device),
          [](Leaderboard& leaderboard, const std::string& body) {
              // An answer without a row keeps the PlayerData of the previous read.
              if (auto row = LeaderboardProtocol::ParseRow(body, false)) {
                  leaderboard.PlayerData = std::move(row);
              }
          });
}

void Leaderboard::GetPlayerScoreAndPlace(const std::string& device, engine::Component* runner) {
    Start(runner, "GetPlayerScoreAndPlace", Access::Read, LeaderboardProtocol::ScoreAndPositionUrl(BaseUrl(), device),
          [](Leaderboard& leaderboard, const std::string& body) {
              // The flag is true only here, in step with the score-and-position URL; the other two
              // row reads pass false.
              if (auto row = LeaderboardProtocol::ParseRow(body, true)) {
                  leaderboard.PlayerData = std::move(row);
              }
          });
}

void Leaderboard::GetTopScores(engine::Component* runner) {
    Start(runner, "GetTopScores", Access::Read, LeaderboardProtocol::TopScoresUrl(BaseUrl()),
          [](Leaderboard& leaderboard, const std::string& body) {
              // Unlike the row reads, this replaces the old list with whatever ParseList returns.
              // If it throws, the assignment does not happen and Request logs the error.
              leaderboard.UsersData = LeaderboardProtocol::ParseList(body);
          });
}

void Leaderboard::SaveUserScore(engine::Component* runner) {
    const std::string device = GetWorld().GetPlatform().DeviceId();
    auto& game = Progress::game();
    const std::int32_t score = game.TopScoreValue();
    // PlayerData is what the latest successful row read left behind, so the decision depends on
    // which reads have finished by now.
    if (LeaderboardProtocol::ShouldSaveUserScore(score, PlayerData)) {
        SaveScore(device, game.UserName, score, runner);
    }
}

void Leaderboard::SaveScore(const std::string& deviceID, const std::string& userName, std::int32_t score,
                            engine::Component* runner) {
    // Checked before a ticket is taken, so a score of 0 does not displace an earlier write that is
    // still waiting.
    if (score <= 0) {
        return;
    }
    const auto& settings = GetWorld().State<OnlineSettings>();
    // A new ticket makes older score writes obsolete while they wait for the network.
    const std::uint64_t ticket = ++GetWorld().State<LatestScoreWrite>().Ticket;
    Start(runner, "SaveScore", Access::Write,
          LeaderboardProtocol::SetValueUrl(settings.LeaderboardBaseUrl, settings.LeaderboardWriteKey, deviceID,
                                           userName, score),
          nullptr, ticket);
}

void Leaderboard::SendDataInfo(std::int32_t gems, std::int32_t weaponFragments, engine::Component* runner) {
    auto& game = Progress::game();
    // A best level of 199 sends nothing, 200 does.
    if (game.TopScoreValue() < 200) {
        return;
    }
    const std::string gemsDetails = LeaderboardProtocol::GemsDetails(
        game.PremiumMoneyEarned, game.PremiumMoneyEarnedQuests, game.PremiumMoneySpent, game.PremiumMoneyValue());
    const std::string prestigeDetails =
        LeaderboardProtocol::PrestigeDetails(game.PrestigePointsValue(), game.PrestigePointsSpentValue());
    Start(runner, "SendDataInfo", Access::Write,
          LeaderboardProtocol::SetInfoUrl(BaseUrl(), GetWorld().GetPlatform().DeviceId(), gems, weaponFragments,
                                          gemsDetails, TimeSpentSeconds(game), prestigeDetails),
          nullptr);
}

void Leaderboard::Start(engine::Component* runner, std::string operation, Access access, std::string url, OnBody onBody,
                        std::uint64_t scoreTicket) {
    // The coroutine belongs to the component that starts it, so the choice of runner decides whose
    // lifetime the request follows.
    engine::Component& owner = runner != nullptr ? *runner : *this;
    // A hidden runner cannot run the request, just as it would drop one that was waiting.
    owner.StartCoroutine(
        Request(self, owner.GetWorld(), std::move(operation), access, std::move(url), std::move(onBody), scoreTicket));
}

// The strings and the handler are taken by value, so they live in the coroutine's frame across
// each wait. The World is only referenced and has to outlive the request.
engine::Task Leaderboard::Request(std::weak_ptr<Leaderboard*> self, engine::World& world, std::string operation,
                                  Access access, std::string url, OnBody onBody, std::uint64_t scoreTicket) {
    while (!world.GetReachability().IsReachable()) {
        // With tickets 1 and 2 both waiting, the next offline pass ends request 1 while 2 goes on.
        // The test sits inside the loop, so a write that has found the network is no longer
        // withdrawn. Requests with ticket 0 wait as long as it takes.
        if (scoreTicket != 0 && world.State<LatestScoreWrite>().Ticket != scoreTicket) {
            co_return;
        }
        co_await engine::NextFrame();
    }

    // Read after the wait, so the timeouts are those in force at sending, whereas the URL was
    // fixed when the operation was called.
    const auto& settings = world.State<OnlineSettings>();
    engine::HttpRequestOptions options;
    options.ConnectTimeoutSeconds = settings.ConnectTimeoutSeconds;
    options.TotalTimeoutSeconds = settings.TotalTimeoutSeconds;
    auto pending = std::make_shared<PendingResponse>();
    world.Http().Get(url, options, Deliver(pending));
    co_await engine::WaitUntil(IsDone(pending));

    const engine::HttpResponse& response = pending->Response;
    // An error status carries the service's complaint, not a row: it counts as a failed transfer, so that a
    // service in trouble never empties what the player was shown.
    const bool succeeded = response.Ok && response.Status >= 200 && response.Status < 300;
    if (!succeeded) {
        // Only failed reads are logged and counted; a failed write ends silently and is not
        // repeated.
        if (access == Access::Read) {
            const std::string error = response.Ok ? "HTTP status " + std::to_string(response.Status) : response.Error;
            world.Log(ErrorPrefix + operation + ": " + error);
            if (auto owner = self.lock(); owner && *owner != nullptr) {
                ++(*owner)->ReadFailures;
            }
        }
        co_return;
    }
    // Locked only now, after the last wait, so no suspension lies between this check and the
    // handler. Writes pass no handler and end here.
    auto owner = self.lock();
    if (!owner || *owner == nullptr || !onBody) {
        co_return;
    }
    // A coroutine must not let an exception escape; bad text from outside is never worth a crash.
    try {
        onBody(**owner, response.Body);
    } catch (const std::exception& error) {
        world.Log(ErrorPrefix + operation + ": " + error.what());
    } catch (...) {
        world.Log(ErrorPrefix + operation + ": unexpected failure");
    }
}
