/*
 * Drives a text field through presses, typed text, keys and IME compositions, and checks the text,
 * caret, placeholder and events that result. The fixture builds one field on the canvas and logs
 * what its two callbacks receive, so a test can check both what was reported and how often. Typed
 * text reaches the field only while it is focused. Text set from code skips the focus but obeys
 * the same limit and character rules.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"

using namespace engine;

namespace {

class InputFieldTest : public UiFixture {
protected:
    InputFieldTest() {
        auto& o = Place(*canvas, "InputName", {100, 100, 800, 120});
        o.AddComponent<Image>();
        field = &o.AddComponent<InputField>();
        field->TextComponent = &o.CreateChild("Text").AddComponent<Text>();
        field->Placeholder = &o.CreateChild("Placeholder").AddComponent<Text>();
        field->Placeholder->SetText("Your name");
        // The limit counts code points, not bytes: a Korean syllable takes three bytes in UTF-8
        // but uses up only one of the eight.
        field->CharacterLimit = 8;
        field->AddOnEndEdit([this](const std::string& s) { ended.push_back(s); });
        field->AddOnValueChanged([this](const std::string& s) { changed.push_back(s); });
    }
    // Presses the centre of the field, 100 + 800 / 2 across and 100 + 120 / 2 down, so this point
    // must move if the rectangle in the constructor does.
    void Focus() {
        input.PointerDown({500, 160}, 1);
        input.PointerUp({500, 160}, 1);
    }
    const std::string& Shown() const { return field->TextComponent->GetText(); }

    UIInput& input = UIInput::Of(world);
    InputField* field = nullptr;
    std::vector<std::string> ended;
    std::vector<std::string> changed;
};

TEST_F(InputFieldTest, TypingGoesToTheFocusedFieldWithinItsLimit) {
    input.TextInput("ignored"); // not focused yet
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(field->Placeholder->Enabled());

    Focus();
    ASSERT_TRUE(field->IsFocused());
    EXPECT_FALSE(field->Placeholder->Enabled());
    input.TextInput("Kim ");
    // The line break is dropped and does not end the edit, which leaves six code points in the
    // field.
    input.TextInput("민준\n");
    EXPECT_EQ(field->GetText(), "Kim 민준");
    input.TextInput("ABCDEFG"); // only two more fit in eight code points
    EXPECT_EQ(field->GetText(), "Kim 민준AB");
    // Backspace removes the B before the caret, Home moves to the start, and Delete then removes
    // the K after the caret.
    input.Key(UIKey::Backspace);
    input.Key(UIKey::Home);
    input.Key(UIKey::Delete);
    EXPECT_EQ(field->GetText(), "im 민준A");
    EXPECT_EQ(field->CaretPosition(), 0u);
    EXPECT_EQ(changed.back(), "im 민준A");
    // A typed tag is shown as typed.
    EXPECT_FALSE(field->TextComponent->RichText);
    EXPECT_EQ(field->TextComponent->CaretByte, 0);

    input.Key(UIKey::Enter);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"im 민준A"}));
    // With no edit going on the caret is -1, because 0 is a real position: the one before the
    // first byte.
    EXPECT_EQ(field->TextComponent->CaretByte, -1);
    input.TextInput("x");
    EXPECT_EQ(field->GetText(), "im 민준A");
}

TEST_F(InputFieldTest, TheImeCompositionShowsAtTheCaretUntilCommitted) {
    Focus();
    input.TextInput("ab");
    input.Key(UIKey::Left);
    input.Composition("にほ");
    EXPECT_EQ(field->GetText(), "ab");
    EXPECT_EQ(Shown(), "aにほb");
    // The caret sits behind the composition and is counted in UTF-8 bytes of the shown text: 1 for
    // the "a" plus 2 * 3 for the kana gives 7.
    EXPECT_EQ(field->TextComponent->CaretByte, static_cast<int>(std::string("aにほ").size()));
    input.Key(UIKey::Backspace); // the IME's own edit, not ours
    EXPECT_EQ(field->GetText(), "ab");
    input.TextInput("日本");
    EXPECT_EQ(field->Composition(), "");
    EXPECT_EQ(field->GetText(), "a日本b");
    EXPECT_EQ(Shown(), "a日本b");

    // Ending the edit drops an unfinished composition.
    input.Composition("ご");
    input.Key(UIKey::Escape);
    EXPECT_EQ(Shown(), "a日本b");
    EXPECT_EQ(ended, (std::vector<std::string>{"a日本b"}));
}

TEST_F(InputFieldTest, EditsEndWhenThePlayerPressesElsewhereOrTheFieldIsHidden) {
    auto& other = Place(*canvas, "ButtonOk", {100, 400, 300, 120});
    other.AddComponent<Image>();
    int ok = 0;
    other.AddComponent<Button>().AddOnClick([&] { ++ok; });

    Focus();
    input.TextInput("Jo");
    // This one press has to do two things: end the edit and start a click on the button.
    input.PointerDown({200, 450}, 1);
    input.PointerUp({200, 450}, 1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(ended, (std::vector<std::string>{"Jo"}));

    Focus();
    field->Object().SetActive(false);
    EXPECT_EQ(input.FocusedField(), nullptr);
    EXPECT_EQ(ended.size(), 2u);
    // Destroying a focused field leaves nothing dangling behind.
    field->Object().SetActive(true);
    Focus();
    field->Object().Destroy();
    // The focus is checked after a full frame, so the destruction has had a step in which to take
    // effect.
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(input.FocusedField(), nullptr);
    input.TextInput("safe");
}

TEST_F(InputFieldTest, SettingTextFromCodeKeepsTheSameRules) {
    // The tab is removed before the limit is applied, so "StoredName-too-long" is cut to its first
    // eight characters.
    field->SetTextWithoutNotify("Stored\tName-too-long");
    EXPECT_EQ(field->GetText(), "StoredNa");
    EXPECT_TRUE(changed.empty());
    field->SetText("Ann");
    EXPECT_EQ(changed, (std::vector<std::string>{"Ann"}));
    field->SetText("Ann");
    EXPECT_EQ(changed.size(), 1u); // no change, no event
    EXPECT_FALSE(field->Placeholder->Enabled());

    // Type adds to the text already there and also ends the edit, so one call yields both "Annie"
    // and an end event.
    EXPECT_TRUE(input.Type(field->Object(), "ie"));
    EXPECT_EQ(field->GetText(), "Annie");
    EXPECT_EQ(ended.back(), "Annie");
    field->Interactable = false;
    EXPECT_FALSE(input.Type(field->Object(), "x"));
    Focus();
    EXPECT_FALSE(field->IsFocused());
}

} // namespace
