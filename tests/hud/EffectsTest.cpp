/*
 * Runs the HUD effects on an almost empty scene and checks their state at chosen moments.
 * ParticlesPool lends squares to ParticlesEmitter and gets them back when a burst ends.
 * AnimationsFlyResourcesManager and LootManager hand out prepared objects and build more from a
 * template when all are busy. The button animator is tested for its reaction to the pointer and
 * for its pulse. Most checks depend on elapsed time, so the order of the Run calls matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/kit/ButtonAnimatorController.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/AnimFlyCoins.h"
#include "hud/AnimationsFlyResourcesManager.h"
#include "hud/CoinTextObject.h"
#include "hud/LootManager.h"
#include "hud/ParticlesEmitter.h"
#include "hud/ParticlesPool.h"
#include "progress/Progress.h"
#include "support/GameWorldFixture.h"

namespace {

// Effects on a small scene of their own.
class EffectsTest : public GameWorldFixture {
protected:
    EffectsTest() {
        GetWorld().Scenes().RegisterScene("Effects", [](engine::SceneObject&) {});
        GetWorld().Scenes().LoadSceneNow("Effects");
    }
    engine::SceneObject& Root() { return GetWorld().Scenes().ActiveRoot(); }

    // Static and without captures, so its address can be registered as the pool's builder for
    // squares.
    static engine::SceneObject& Square(engine::SceneObject& parent) {
        engine::SceneObject& o = parent.CreateChild("Square");
        o.AddComponent<engine::Image>();
        return o;
    }
    ParticlesPool& MakePool(int squares) {
        auto& pool = Root().CreateChild("ParticlesPool").AddComponent<ParticlesPool>();
        // The builder has to be registered before Add, which makes the first squares from it. The
        // pool is filled under ParticleSquare but asked for Square: the pool puts the prefix on
        // itself, as the log line about ParticleTriangle shows.
        pool.Resources["ParticleSquare"] = &Square;
        pool.Add("ParticleSquare", squares);
        return pool;
    }
};

TEST_F(EffectsTest, APoolHandsOutFreeObjectsAndMakesMoreWhenAllAreInUse) {
    ParticlesPool& pool = MakePool(2);
    engine::SceneObject* storage = pool.Object().Find("Storage_ParticleSquare");
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->Children().size(), 2u);

    engine::SceneObject* first = pool.GetObject("Square");
    ASSERT_NE(first, nullptr);
    // Handing out an object does not reserve it. Being active is what marks it as used, so a
    // caller has to activate it before asking for the next one.
    EXPECT_EQ(pool.GetObject("Square"), first) << "a free object is handed out again until it is used";
    first->SetActive(true);
    engine::SceneObject* second = pool.GetObject("Square");
    ASSERT_NE(second, first);
    second->SetActive(true);
    // Both prepared squares are active by now, so the pool has to build a third. It arrives
    // inactive and under the same storage object as the others.
    engine::SceneObject* extra = pool.GetObject("Square");
    ASSERT_NE(extra, nullptr);
    EXPECT_NE(extra, first);
    EXPECT_NE(extra, second);
    EXPECT_FALSE(extra->ActiveSelf());
    EXPECT_EQ(extra->Parent(), storage);

    EXPECT_EQ(pool.GetObject("Triangle"), nullptr);
    EXPECT_EQ(LogLinesWith("no pool named ParticleTriangle").size(), 1u);

    // Init empties the pool. The check for children comes after a frame has run, by which time the
    // storage objects must be gone.
    pool.Init();
    RunFrames(1);
    EXPECT_TRUE(pool.Pools.empty());
    EXPECT_TRUE(pool.Object().Children().empty());
}

TEST_F(EffectsTest, ABurstBorrowsSquaresBeyondThePoolAndReturnsThemAll) {
    ParticlesPool& pool = MakePool(3);
    engine::SceneObject& emitterObject = Root().CreateChild("Emitter");
    auto& emitter = emitterObject.AddComponent<ParticlesEmitter>();
    emitter.Pool = &pool;
    emitter.ObjectsCount = 5;
    // The expected sizes follow from the width: 100 gives squares of 50 and a radius of 25.
    // Vertically the squares stay within 15, a quarter of the height of 60.
    emitter.Setup(100.0f, 60.0f);
    EXPECT_EQ(emitter.SquareSize.X, 50.0f);
    EXPECT_EQ(emitter.CircleRadius, 25.0f);
    emitter.Spawn();
    EXPECT_EQ(emitterObject.Children().size(), 5u);
    for (const auto& p : emitterObject.Children()) {
        EXPECT_TRUE(p->ActiveSelf());
        const auto& t = p->GetTransform();
        EXPECT_GE(t.LocalScale.X, 1.0f);
        EXPECT_LE(t.LocalScale.X, 2.0f);
        EXPECT_LE(std::abs(t.AnchoredPosition.X), 25.0f);
        EXPECT_LE(std::abs(t.AnchoredPosition.Y), 15.0f);
    }
    RunSeconds(0.6);
    EXPECT_TRUE(emitterObject.Children().empty());
    engine::SceneObject* storage = pool.Object().Find("Storage_ParticleSquare");
    // Five squares come home to a pool that began with three. The two built for the burst are kept
    // for later use.
    EXPECT_EQ(storage->Children().size(), 5u);
    for (const auto& p : storage->Children()) {
        EXPECT_FALSE(p->ActiveSelf());
    }
}

TEST_F(EffectsTest, BurstsInFlightTogetherLandEachAtItsOwnTimeAndAHiddenEmitterLaunchesNone) {
    ParticlesPool& pool = MakePool(4);
    engine::SceneObject& emitterObject = Root().CreateChild("Emitter");
    auto& emitter = emitterObject.AddComponent<ParticlesEmitter>();
    emitter.Pool = &pool;
    emitter.ObjectsCount = 2;
    emitter.Setup(100.0f, 60.0f);
    emitter.Spawn();
    RunSeconds(0.25);
    // The first child belongs to the first burst. Squares start at a scale of 1 to 2, so a value
    // between 0 and 1 after 0.25 s shows that it shrinks in flight.
    const engine::SceneObject* first = emitterObject.Children().front().get();
    const float shrunk = first->GetTransform().LocalScale.X;
    EXPECT_GT(shrunk, 0.0f);
    EXPECT_LT(shrunk, 1.0f);
    emitter.Spawn();
    EXPECT_EQ(emitterObject.Children().size(), 4u);
    // The first burst is now 0.55 s old and the second 0.3 s, so just the first has ended. Another
    // 0.3 s brings the second to 0.6 s and home.
    RunSeconds(0.3);
    EXPECT_EQ(emitterObject.Children().size(), 2u) << "the first burst is home, the second still flies";
    RunSeconds(0.3);
    EXPECT_TRUE(emitterObject.Children().empty());

    emitter.Spawn();
    RunFrames(2);
    // The squares must be back at once, with no frame run in between, since a hidden emitter may
    // get no more updates to finish the flight.
    emitterObject.SetActive(false);
    EXPECT_TRUE(emitterObject.Children().empty()) << "hiding sends a burst in flight home";
    // A burst asked for while hidden is dropped, not saved up: showing the emitter again launches
    // nothing. The storage still holds its four squares, so none was lost and none built.
    emitter.Spawn();
    emitterObject.SetActive(true);
    RunSeconds(0.6);
    EXPECT_TRUE(emitterObject.Children().empty());
    EXPECT_EQ(pool.Object().Find("Storage_ParticleSquare")->Children().size(), 4u);
}

TEST_F(EffectsTest, AFlyAnimationBurstsFliesAndHidesAndABusyListGivesACopyOfTheFirst) {
    engine::SceneObject& layer = Root().CreateChild("Fly");
    // Builds the animation switched off, which is how the manager knows it is free. The same
    // function makes the prepared one and serves as the template for copies.
    auto make = [](engine::SceneObject& parent) -> AnimFlyCoins& {
        engine::SceneObject& o = parent.CreateChild("FlyCoins");
        auto& fly = o.AddComponent<AnimFlyCoins>();
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& icon = o.CreateChild("Coin_" + std::to_string(i));
            icon.SetActive(false);
            fly.Coins.push_back(&icon);
        }
        o.SetActive(false);
        return fly;
    };
    auto& manager = Root().CreateChild("Manager").AddComponent<AnimationsFlyResourcesManager>();
    AnimFlyCoins& first = make(layer);
    first.Object().GetTransform().AnchoredPosition = {12.0f, 34.0f};
    first.Object().GetTransform().LocalScale = {0.5f, 0.5f};
    manager.Coins.push_back(&first);
    manager.CoinsTemplate = make;

    engine::SceneObject& from = Root().CreateChild("From");
    from.GetTransform().AnchoredPosition = {-200.0f, 300.0f};
    engine::SceneObject& to = Root().CreateChild("To");
    to.GetTransform().AnchoredPosition = {300.0f, -700.0f};

    ASSERT_EQ(manager.GetAnimationCoins(), &first);
    first.Setup(&from, &to);
    // Setup has to come first, as it supplies the two ends of the flight.
    first.StartAnim();
    EXPECT_TRUE(first.Object().ActiveSelf());
    for (engine::SceneObject* icon : first.Coins) {
        EXPECT_TRUE(icon->ActiveSelf());
    }
    // The first animation is active, so the manager builds another one. It must share the parent,
    // position and scale of the first, or its coins would fly from a different place and at a
    // different size.
    AnimFlyCoins* copy = manager.GetAnimationCoins();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &first);
    EXPECT_EQ(copy->Object().Parent(), &layer);
    EXPECT_EQ(copy->Object().GetTransform().AnchoredPosition, first.Object().GetTransform().AnchoredPosition);
    EXPECT_EQ(copy->Object().GetTransform().LocalScale, first.Object().GetTransform().LocalScale);

    // 3 x 0.05 s of bursts, then 3 x 0.15 s of flights.
    RunSeconds(0.65);
    EXPECT_FALSE(first.Object().ActiveSelf());
    EXPECT_FALSE(first.IsRunning());
    for (engine::SceneObject* icon : first.Coins) {
        EXPECT_FALSE(icon->ActiveSelf());
    }
}

TEST_F(EffectsTest, ButtonsScaleUnderThePointerOnlyWhileTheyCanBeUsed) {
    engine::SceneObject& o = Root().CreateChild("Button");
    o.AddComponent<engine::Image>();
    auto& button = o.AddComponent<engine::Button>();
    auto& animator = o.AddComponent<ButtonAnimatorController>();
    const engine::PointerEventData e{};
    animator.OnPointerEnter(e);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale.X, 1.05f);
    animator.OnPointerDown(e);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale.X, 0.95f);
    // Releasing gives the basic scale of 1 and not the hover scale of 1.05, although no exit event
    // was sent.
    animator.OnPointerUp(e);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale.X, 1.0f);

    button.Interactable = false;
    animator.OnPointerEnter(e);
    animator.OnPointerDown(e);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale.X, 1.0f);
    button.Interactable = true;
    animator.OnPointerDown(e);
    // Hidden while still pressed, so no release will follow. Without a reset the button would come
    // back at 0.95.
    o.SetActive(false);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale.X, 1.0f) << "a hidden button goes back to its basic scale";
}

TEST_F(EffectsTest, PulsingButtonsPulseInPhase) {
    ButtonAnimatorController* animators[2] = {};
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& o = Root().CreateChild("Pulse" + std::to_string(i));
        // Stays inactive until isAnimation is set, so the flag is already in place when the
        // component first becomes active.
        o.SetActive(false);
        o.AddComponent<engine::Button>();
        animators[i] = &o.AddComponent<ButtonAnimatorController>();
        animators[i]->isAnimation = true;
        if (i == 1) {
            RunFrames(7); // the second starts later, yet follows the same clock
        }
        o.SetActive(true);
    }
    bool changed = false;
    for (int f = 0; f < 40; ++f) {
        RunFrames(1);
        const float a = animators[0]->Object().GetTransform().LocalScale.X;
        const float b = animators[1]->Object().GetTransform().LocalScale.X;
        EXPECT_FLOAT_EQ(a, b);
        // Two buttons that both stood still at 1 would also agree on each frame, so the test
        // demands at least one frame with another scale.
        changed = changed || a != 1.0f;
    }
    EXPECT_TRUE(changed);
}

TEST_F(EffectsTest, RewardNumbersFollowTheCombatTextSettingAndAnExtraOneGoesAway) {
    auto& loot = Root().CreateChild("Loot").AddComponent<LootManager>();
    auto make = [](engine::SceneObject& parent) -> CoinTextObject& {
        engine::SceneObject& o = parent.CreateChild("CoinText");
        auto& coin = o.AddComponent<CoinTextObject>();
        coin.Group = &o.AddComponent<engine::CanvasGroup>();
        coin.Text = &o.CreateChild("Text").AddComponent<engine::Text>();
        o.SetActive(false);
        return coin;
    };
    CoinTextObject& prepared = make(loot.Object());
    loot.CoinTexts.push_back(&prepared);
    loot.CoinTextTemplate = make;

    // The setting lives in the shared progress data, so the test sets it explicitly for both
    // halves.
    Progress::game().ShowCombatText = false;
    loot.OnEnemyDead(nullptr, 1234);
    EXPECT_FALSE(prepared.Object().ActiveSelf());

    Progress::game().ShowCombatText = true;
    loot.OnEnemyDead(nullptr, 1234);
    ASSERT_TRUE(prepared.Object().ActiveSelf());
    EXPECT_EQ(prepared.Text->GetText(), "1.23K");
    EXPECT_EQ(prepared.Object().GetTransform().AnchoredPosition, (engine::Vector2{0.0f, -150.0f}));
    // Gold of a block broken right after joins the number still near its start.
    RunSeconds(0.2);
    // The amounts are added before they are formatted: 1234 + 1000 = 2234 shows as 2.23K. The loot
    // object still has one child, so no second text was built.
    loot.OnEnemyDead(nullptr, 1000);
    EXPECT_EQ(prepared.Text->GetText(), "2.23K");
    EXPECT_EQ(loot.Object().Children().size(), 1u);

    RunSeconds(0.55);
    // At 0.75 s after it appeared, the number is half faded and has risen by 125 from its start at
    // -150. The tolerances allow for the length of a frame.
    EXPECT_NEAR(prepared.Group->Alpha, 0.5f, 0.02f);
    EXPECT_NEAR(prepared.Object().GetTransform().AnchoredPosition.Y, -150.0f - 125.0f, 3.0f);
    // The prepared number is now too far from its start to take more gold and is still in use, so
    // the 5 gets a text of its own from the template.
    loot.OnEnemyDead(nullptr, 5);
    EXPECT_EQ(loot.Object().Children().size(), 2u) << "every prepared number is in flight";
    RunSeconds(0.8);
    EXPECT_FALSE(prepared.Object().ActiveSelf());
    RunSeconds(0.8);
    // The prepared text is merely switched off when it finishes, while the one built on demand is
    // removed. That keeps a busy moment from enlarging the set for good.
    EXPECT_EQ(loot.Object().Children().size(), 1u) << "the extra number is not kept";
}

} // namespace
