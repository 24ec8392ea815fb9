#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "hud/TextDamage.h"
#include "hud/TextDamageRise.h"
#include "support/GameWorldFixture.h"

namespace {

// Shows a number from inside a timed sequence, as effects started during the scheduler's tick do.
class LateShower : public engine::Component {
public:
    std::vector<TextDamage*> Numbers;
    engine::Task ShowAfter(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await engine::NextFrame();
        }
        for (TextDamage* number : Numbers) {
            number->Show(300.0f, 900.0f, 0.0f, 7.0, true);
        }
    }
};

// The same numbers in two containers, one stepping them all at once and one leaving each to step itself:
// whatever happens to them, frame by frame they must look the same. (The sideways jitter is drawn per number,
// so the heights, the fades and what is shown are compared.)
class TextDamageRiseTest : public GameWorldFixture {
protected:
    TextDamageRiseTest() {
        GetWorld().Scenes().RegisterScene("Bar", [](engine::SceneObject&) {});
        GetWorld().Scenes().LoadSceneNow("Bar");
        engine::SceneObject& root = GetWorld().Scenes().ActiveRoot();
        engine::SceneObject& alone = root.CreateChild("Alone");
        engine::SceneObject& together = root.CreateChild("Together");
        rise = &together.AddComponent<TextDamageRise>();
        for (int i = 0; i < 3; ++i) {
            selfStepping.push_back(&Make(alone, i));
            batched.push_back(&Make(together, i));
        }
        shower = &root.CreateChild("Shower").AddComponent<LateShower>();
        RunFrames(1);
    }
    static TextDamage& Make(engine::SceneObject& parent, int i) {
        engine::SceneObject& o = parent.CreateChild("TextDamage_" + std::to_string(i));
        engine::Text& text = o.CreateChild("Text").AddComponent<engine::Text>();
        auto& number = o.AddComponent<TextDamage>();
        number.Text = &text;
        o.SetActive(false);
        return number;
    }
    void Show(int i, double value) {
        selfStepping[i]->Show(100.0f * i, 1000.0f, 0.0f, value, false);
        batched[i]->Show(100.0f * i, 1000.0f, 0.0f, value, false);
    }
    void ExpectSame(const std::string& when) {
        for (std::size_t i = 0; i < batched.size(); ++i) {
            const TextDamage& a = *selfStepping[i];
            const TextDamage& b = *batched[i];
            ASSERT_EQ(a.Shown(), b.Shown()) << when << " number " << i;
            EXPECT_EQ(a.Object().GetTransform().AnchoredPosition.Y, b.Object().GetTransform().AnchoredPosition.Y)
                << when << " number " << i;
            EXPECT_EQ(a.Text->Color.A, b.Text->Color.A) << when << " number " << i;
            EXPECT_EQ(a.Text->GetText(), b.Text->GetText()) << when << " number " << i;
        }
    }
    void Frames(int n, const std::string& when) {
        for (int f = 0; f < n; ++f) {
            RunFrames(1);
            ExpectSame(when + " frame " + std::to_string(f));
        }
    }

    TextDamageRise* rise = nullptr;
    std::vector<TextDamage*> selfStepping;
    std::vector<TextDamage*> batched;
    LateShower* shower = nullptr;
};

TEST_F(TextDamageRiseTest, NumbersRiseFadeAndHideFrameForFrameAsIfEachSteppedItself) {
    Show(0, 5.0);
    ExpectSame("at the show");
    EXPECT_EQ(rise->Rising(), 1u);
    Frames(20, "one rising");
    Show(1, 6.0);
    batched[0]->Lift(30.0f);
    selfStepping[0]->Lift(30.0f);
    Frames(10, "two rising");
    Show(0, 8.0); // shown again halfway up: it starts over
    Frames(30, "shown again");
    // One is retired and another merged into while they rise.
    batched[1]->Retire();
    selfStepping[1]->Retire();
    batched[0]->Merge(2.0);
    selfStepping[0]->Merge(2.0);
    Frames(70, "after the retirement");
    EXPECT_FALSE(batched[0]->Shown());
    EXPECT_EQ(rise->Rising(), 0u);
    // Shown during the scheduler's tick, by a sequence older than the one stepping the numbers: the rise goes on
    // from the next tick, as a sequence started then would.
    shower->Numbers = {selfStepping[2], batched[2]};
    shower->StartCoroutine(shower->ShowAfter(5));
    Show(0, 1.0);
    Frames(70, "shown from a sequence");
    EXPECT_FALSE(batched[2]->Shown());
}

TEST_F(TextDamageRiseTest, AHiddenContainerStopsItsNumbersAndTheyRiseAgainWhenShown) {
    Show(0, 5.0);
    Show(1, 6.0);
    Frames(10, "rising");
    rise->Object().SetActive(false);
    selfStepping[0]->Object().Parent()->SetActive(false);
    EXPECT_EQ(rise->Rising(), 0u);
    Frames(10, "hidden");
    rise->Object().SetActive(true);
    selfStepping[0]->Object().Parent()->SetActive(true);
    // Their sequences stopped with them: they stay where they were until shown again.
    Frames(10, "back, standing still");
    Show(0, 9.0);
    Frames(70, "shown again");
    EXPECT_FALSE(batched[0]->Shown());
    EXPECT_TRUE(batched[1]->Shown());
}

} // namespace
