#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/kit/LazyList.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/time/Clock.h"
#include "mercenaries/QuestsManager.h"
#include "mercenaries/UIPanelMercenaries.h"
#include "progress/Progress.h"
#include "scenes/LevelScene.h"

namespace {

constexpr int Roster = 16;

// A Level scene with a full roster of sixteen in every state: idle, on a quest, finished and dead.
void Load(engine::World& world) {
    auto platform = std::make_unique<engine::HeadlessPlatform>();
    platform->SetLogSink({});
    world.SetPlatform(std::move(platform));
    auto& g = Progress::game();
    g.HasGivenOneFreeMercenary = true;
    g.MaxMercenaries = Roster;
    const engine::DateTime now = world.GetClock().Now();
    for (int i = 0; i < Roster; ++i) {
        QuestsManager::MercenaryData m;
        m.Name = "Mortimer Quill";
        m.Quality = i % 2 ? "Godlike" : "Epic";
        m.Perk = i % 3 ? "BonusGems" : "ExtraLives";
        m.Level = 1 + i;
        m.XP = 0.375f;
        m.AvatarID = i % 9;
        m.TimeToDie = 10 * 86400;
        if (i % 4 != 0) {
            m.LastQuestDuration = 86400;
            m.LastQuestRewardType = i % 4 == 1 ? "Gems" : (i % 4 == 2 ? "WeaponFragments" : "PrestigePoints");
            m.LastQuestRewardQty = 10;
            m.LastQuestStartTime = now - engine::TimeSpan(0, i % 4 == 2 ? 30 : 2, 0, 0);
            m.QuestResult = i % 4 == 3 ? 3600 : 0;
        }
        g.Mercenaries.push_back(m);
    }
    LevelScene::RegisterScenes(world);
    world.Scenes().LoadSceneNow(LevelScene::Name);
    world.Step(1.0f / 60.0f);
}

// One frame of the Level scene at 60 frames a second with the mercenaries panel open, the rows in view made and
// refreshed once a second. range(0) = 1 makes every row, as after scrolling through the whole roster.
void BM_LevelFrameMercenariesPanelOpen(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    Load(world);
    engine::SceneObject* panel = world.Scenes().Find("Canvas/PanelMercenaries");
    panel->SetActive(true);
    if (state.range(0) == 1) {
        auto* roster = panel->GetComponent<UIPanelMercenaries>();
        for (int i = 0; i < Roster; ++i) {
            roster->List->Row(i);
        }
    }
    for (int i = 0; i < 120; ++i) {
        world.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
    std::vector<engine::Component*> live;
    world.Scenes().CollectComponents(live, true);
    state.counters["components"] = static_cast<double>(live.size());
}

// The same roster with the panel closed.
void BM_LevelFrameMercenariesPanelClosed(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    Load(world);
    for (int i = 0; i < 120; ++i) {
        world.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
    }
}

// The rules a refresh asks of each row: the states and the reward text.
void BM_RowRules(benchmark::State& state) {
    engine::World world;
    engine::WorldScope scope(world);
    Load(world);
    const auto& list = Progress::game().Mercenaries;
    for (auto _ : state) {
        for (const auto& m : list) {
            benchmark::DoNotOptimize(QuestsManager::IsDead(m));
            benchmark::DoNotOptimize(QuestsManager::HasFinishedQuest(m));
            benchmark::DoNotOptimize(
                QuestsManager::GetRewardDescriptionText(m, m.LastQuestRewardType, m.LastQuestRewardQty));
        }
    }
}

BENCHMARK(BM_LevelFrameMercenariesPanelClosed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrameMercenariesPanelOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowRules)->Unit(benchmark::kMicrosecond);

} // namespace
