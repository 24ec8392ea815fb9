#include <gtest/gtest.h>

#include <string>

#include "common/FeatureHooks.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "mining/Block.h"
#include "mining/MiningFeedback.h"
#include "mining/SkillsManager.h"
#include "mining/UIPanelHeroSkills.h"
#include "scenes/LevelScene.h"
#include "support/LevelSceneFixture.h"
#include "tutorial/TutorialProgress.h"

namespace {

// Stands in for every feature that lends the screens a rule: it installs all of them, and listens to what the
// mining loop reports, from its own scene object. Every rule touches the component, so one left behind after
// its scene would be a use after free that the sanitizer build reports.
class FeatureStandIn : public engine::Component {
public:
    int Calls = 0;

    void OnEnable() override {
        auto& h = FeatureHooks::Get();
        mercenary = h.MercenaryChangePending.Install([this] { return ++Calls < 0; });
        dailyBonus = h.DailyBonusClaimable.Install([this] { return ++Calls > 0; });
        achievement = h.AnyAchievementCollectable.Install([this] { return ++Calls < 0; });
        newYear = h.NewYearEventRunning.Install([this] { return ++Calls > 0; });
        easter = h.EasterEventRunning.Install([this] { return ++Calls > 0; });
        lesson = h.StartTutorial.Install([this](const std::string&) { ++Calls; });
        lessonDone = h.TutorialDone.Install([this](const std::string&) { return ++Calls > 0; });
        auto& f = MiningFeedback::Get();
        tap = f.TapDamage.Connect([this](double, bool, bool, engine::Vector2) { ++Calls; });
        gold = f.BlockGold.Connect([this](double, engine::Vector2) { ++Calls; });
        points = f.PrestigePoints.Connect([this](double, engine::Vector2) { ++Calls; });
        candy = f.Candy.Connect([this](engine::Vector2) { ++Calls; });
        particle = f.CandyParticle.Connect([this](engine::SceneObject&, float) { ++Calls; });
    }
    void OnDisable() override {
        mercenary.Release();
        dailyBonus.Release();
        achievement.Release();
        newYear.Release();
        easter.Release();
        lesson.Release();
        lessonDone.Release();
        tap.Release();
        gold.Release();
        points.Release();
        candy.Release();
        particle.Release();
    }

private:
    FeatureHook<bool()>::Token mercenary, dailyBonus, achievement, newYear, easter;
    FeatureHook<void(const std::string&)>::Token lesson;
    FeatureHook<bool(const std::string&)>::Token lessonDone;
    MiningFeedback::TapDamageSignal::Token tap;
    MiningFeedback::AmountSignal::Token gold, points;
    MiningFeedback::CandySignal::Token candy;
    MiningFeedback::CandyParticleSignal::Token particle;
};

class SceneReloadTest : public LevelSceneFixture {
protected:
    // Every hook of the World asked and every report sent, as the screens and the mining loop would.
    static void AskEverything() {
        auto& h = FeatureHooks::Get();
        h.MercenaryChangePending();
        h.DailyBonusClaimable();
        h.AnyAchievementCollectable();
        h.NewYearEventRunning();
        h.EasterEventRunning();
        h.StartTutorial("Skins");
        h.TutorialDone("BuyFirstHero");
    }
    // Every hook is lent by the scene itself (plain-function rules, the lessons, the mercenaries' mark): after a
    // reload without the stand-in they must be the scene's again, never the stand-in's left behind.
    static bool SceneRulesInstalled() {
        auto& h = FeatureHooks::Get();
        return h.DailyBonusClaimable.Installed() && h.AnyAchievementCollectable.Installed() &&
               h.MercenaryChangePending.Installed() && h.NewYearEventRunning.Installed() &&
               h.EasterEventRunning.Installed() && h.StartTutorial.Installed() && h.TutorialDone.Installed();
    }
};

TEST_F(SceneReloadTest, AHundredReloadsWithEveryFeatureLeaveNothingBehind) {
    // Scenes with the stand-in alternate with scenes without it: in the second kind every hook is the scene's own.
    bool withFeatures = true;
    GetWorld().Scenes().RegisterScene(LevelScene::Name, [&withFeatures](engine::SceneObject& root) {
        LevelScene::Build(root);
        if (withFeatures) {
            root.CreateChild("FeatureStandIn").AddComponent<FeatureStandIn>();
        }
    });
    Record().DonePrestige = true; // the daily bonus is asked at once, and the gate unlocks more
    Record().Upgrades[2] = 30;    // a digging hero swings
    Record().SetMoneyValue(1e9);
    TutorialProgress::FinishAll();
    GetWorld().Scenes().LoadSceneNow(LevelScene::Name);
    RunFrames(1);

    for (int reload = 0; reload < 100; ++reload) {
        withFeatures = reload % 2 == 1;
        // An evacuation asks for the scene from inside a frame; it is built at the start of the next one.
        GetWorld().Scenes().LoadScene(LevelScene::Name);
        RunFrames(1);
        SCOPED_TRACE(reload);
        auto& feedback = MiningFeedback::Get();
        // The main screen listens once, and the stand-in once when it is there.
        const std::size_t listeners = withFeatures ? 2 : 1;
        ASSERT_EQ(feedback.TapDamage.ListenerCount(), listeners);
        ASSERT_EQ(feedback.BlockGold.ListenerCount(), listeners);
        ASSERT_EQ(feedback.PrestigePoints.ListenerCount(), listeners);
        ASSERT_EQ(feedback.Candy.ListenerCount(), listeners);
        ASSERT_EQ(feedback.CandyParticle.ListenerCount(), withFeatures ? 1u : 0u);
        ASSERT_TRUE(SceneRulesInstalled() || withFeatures);

        // The features at work: taps, a broken block, the panels, a skill bought, the gate and the marks ticking.
        Press("BottomBar/ButtonUpgrades");
        UIPanelHeroSkills::Find()->Show(2);
        SkillsManager::TryToLearnAllSkills();
        Press("HUD/ButtonSettings");
        Press("BottomBar/ButtonLeaderboard");
        Game::Instance()->Tap(true);
        Game::Instance()->ActiveBlock->DoDamage(Game::Instance()->ActiveBlock->HP);
        feedback.Candy.Emit({});
        RunSeconds(1.1);
        AskEverything();
        if (withFeatures) {
            auto* standIn = GetWorld().Scenes().Find("FeatureStandIn")->GetComponent<FeatureStandIn>();
            EXPECT_GT(standIn->Calls, 10);
        }
    }
}

} // namespace
