// Speed of writing and reading the whole progress record of a long-played game through the device store:
// what a pause, a quit or a scene load costs (save), and what the first touch of the record costs (load).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "progress/Progress.h"

namespace {

// A World on a real store in a folder of its own, removed afterwards.
class StoreWorld {
public:
    // mkdtemp makes the folder and writes its final name over the six X characters in place, so
    // the path is held in a writable string and copied to folder only after the call. A bench
    // without its store has nothing to measure, so both failures abort.
    StoreWorld() {
        std::string pattern = (std::filesystem::temp_directory_path() / "deepdig-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        folder = pattern;
        std::string error;
        auto opened = engine::SqliteKeyValueStore::Open((folder / "progress.db").string(), error);
        if (!opened) {
            std::fprintf(stderr, "cannot open the store: %s\n", error.c_str());
            std::abort();
        }
        // The raw pointer is taken before the move, because the World owns the store from then on.
        // It stays usable until the destructor swaps in another store.
        store = opened.get();
        world.SetStore(std::move(opened));
    }
    // The order matters: the scenes go while the store is still in place, then the store is
    // replaced, and only then is the folder deleted. The error_code overload keeps a failed delete
    // from throwing out of a destructor.
    ~StoreWorld() {
        world.Scenes().DestroyAll();
        world.SetStore(std::make_unique<engine::MemoryKeyValueStore>()); // closes the file before it goes
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    engine::World world;
    // Declared after world, so it is built once the World exists and is destroyed before it.
    engine::WorldScope scope{world};
    engine::SqliteKeyValueStore* store = nullptr;

private:
    std::filesystem::path folder;
};

// A record as it looks after months of play: every list at its full length and big numbers everywhere.
void FillLateGameRecord(Progress::Game& g) {
    g.SetMoneyValue(4.567890123456789e187);
    g.SetPremiumMoneyValue(12345);
    g.SetPrestigePointsValue(9.87654321e42);
    g.SetPrestigePointsSpentValue(1.23456789e41);
    g.SetTopScoreValue(48211);
    g.SetLevelValue(48007);
    g.WeaponFragments = 3180;
    g.HighestDPS = 7.654321e190;
    g.CurrentRunPrestigePoints = 3.3e40;
    g.AllMoneyGot = 8.8e188;
    g.UserName = "DeepestDigger_4821";
    g.timeLastGame = engine::DateTime(2026, 12, 23, 11, 59, 30, 250);
    g.Upgrades.resize(51);
    for (std::size_t i = 0; i < g.Upgrades.size(); ++i) {
        // Falls by 90 a step, from 5000 at index 0 to 500 at index 50, so the unsigned subtraction
        // never wraps.
        g.Upgrades[i] = static_cast<std::int32_t>(5000 - i * 90);
    }
    g.UpgradesPrestige.resize(21);
    for (std::size_t i = 0; i < g.UpgradesPrestige.size(); ++i) {
        g.UpgradesPrestige[i] = static_cast<std::int32_t>(20 + i * 7);
    }
    // This list and the two after it are filled at whatever length the record already gives them;
    // only the upgrade lists are resized.
    for (std::size_t i = 0; i < g.HeroSkillsBought.size(); ++i) {
        g.HeroSkillsBought[i] = 6;
    }
    for (std::size_t i = 0; i < g.Achievements.size(); ++i) {
        g.Achievements[i].Level = static_cast<std::int32_t>(3 + i);
        g.Achievements[i].Value = static_cast<std::int32_t>(100000 * i);
        g.Achievements[i].BigNumberValue = 1.5e120 * static_cast<double>(i + 1);
    }
    for (std::size_t i = 0; i < g.Weapons.size(); ++i) {
        g.Weapons[i].IsBought = true;
        g.Weapons[i].SetLevel(static_cast<std::int32_t>(10 + i));
        g.Weapons[i].Duplicates = static_cast<std::int32_t>(i);
    }
    // These are appended, so the list must start empty for the load benchmark to find exactly 30.
    for (int i = 0; i < 30; ++i) {
        Progress::Game::MercenaryData m;
        m.Quality = "Legendary";
        m.Perk = "MoreGold";
        m.Name = "Mercenary " + std::to_string(i);
        m.Level = 25;
        m.XP = 0.734f;
        m.AvatarID = i % 12;
        m.BonusLives = 2;
        // The remainder keeps the day within 1 to 28: i = 27 gives day 28, and i = 28 starts again
        // at day 1.
        m.CreateTime = engine::DateTime(2026, 11, 1 + i % 28, 10, 0, 0);
        m.LastQuestDuration = 28800;
        m.LastQuestRewardType = "Gold";
        m.LastQuestStartTimeSTR = "2026-12-23T08:00:00";
        m.LastQuestStartTime = engine::DateTime(2026, 12, 23, 8, 0, 0);
        m.LastQuestRewardQty = 1.0e180;
        m.LastQuestGoldRewardQty = 2.5e181;
        m.TimeToDie = 3600;
        g.Mercenaries.push_back(std::move(m));
    }
    for (int i = 0; i < 10; ++i) {
        Progress::Game::QuestData q;
        q.QuestDuration = "Hours8";
        q.RewardType = "Gems";
        q.RewardQty = 25 + i;
        q.GoldRewardQty = 3.3e185;
        g.CurrentPossibleQuests.push_back(q);
    }
    g.CurrentLanguage = "English";
}

void BM_SaveLateGameRecord(benchmark::State& state) {
    StoreWorld w;
    Progress::Game& g = Progress::game();
    FillLateGameRecord(g);
    double money = g.MoneyValue();
    for (auto _ : state) {
        // A changed value, so that every round writes new text as a real save does.
        money *= 1.0000001;
        // Growing by one part in ten million a round, the value would need over two billion rounds
        // to overflow a double.
        g.SetMoneyValue(money);
        Progress::Save();
        // Flushing inside the timed loop counts the store's own writing in each round, not just
        // the call to Save.
        if (!w.store->Flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(w.store->GetString("Progress+Game+_game")->size());
}
BENCHMARK(BM_SaveLateGameRecord)->Unit(benchmark::kMillisecond);

void BM_LoadLateGameRecord(benchmark::State& state) {
    StoreWorld w;
    Progress& progress = Progress::Instance();
    FillLateGameRecord(Progress::game());
    Progress::Save();
    // Saved and flushed once before the timing, so the rounds measure loading alone.
    w.store->Flush();
    for (auto _ : state) {
        Progress::LoadAllFields(progress);
        progress.SetupStartingProgressData();
        benchmark::DoNotOptimize(Progress::game().LevelValue());
    }
    // Guards against a load that adds to the list instead of replacing it: one such round would
    // leave 60 entries.
    if (Progress::game().Mercenaries.size() != 30) {
        state.SkipWithError("the record did not load back");
    }
}
BENCHMARK(BM_LoadLateGameRecord)->Unit(benchmark::kMillisecond);

} // namespace
