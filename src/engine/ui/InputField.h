#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIKey.h"

namespace engine {

class Text;

// One line of typed text. A click focuses it (UIInput then sends it the typed text, the IME composition and
// keys); Enter, Esc, a press elsewhere or hiding it ends the edit, which raises the end-edit event. The text is
// always well-formed UTF-8 without control characters or line breaks, and at most CharacterLimit code points
// long (0: no limit). TextComponent shows the text (plain, so a typed tag stays as typed) with the composition
// at the caret; Placeholder is shown instead while there is nothing to show.
class InputField : public Component, public PointerHandler {
public:
    using TextHandler = std::function<void(const std::string&)>;

    Text* TextComponent = nullptr;
    Text* Placeholder = nullptr;
    int CharacterLimit = 0;
    bool Interactable = true;
    // Seconds per caret blink phase.
    float CaretBlinkRate = 0.53f;

    const std::string& GetText() const { return text; }
    // Sets the text and raises the value-changed event when it changed.
    void SetText(std::string_view value);
    // Sets the text quietly, as a panel does when it shows a stored value.
    void SetTextWithoutNotify(std::string_view value);

    std::uint64_t AddOnValueChanged(TextHandler handler);
    void RemoveOnValueChanged(std::uint64_t token);
    std::uint64_t AddOnEndEdit(TextHandler handler);
    void RemoveOnEndEdit(std::uint64_t token);

    bool IsFocused() const { return focused; }
    bool IsInteractable() const;
    // Focuses the field (through UIInput, which ends any other edit).
    void ActivateInputField();
    // Ends the edit when focused: the composition is dropped and the end-edit event raised.
    void DeactivateInputField();

    // What UIInput delivers while the field is focused.
    void InsertText(std::string_view utf8);
    void SetComposition(std::string_view utf8);
    const std::string& Composition() const { return composition; }
    void HandleKey(UIKey key);
    // Caret position in code points.
    std::size_t CaretPosition() const { return caret; }
    void SetCaretPosition(std::size_t position);

    void Awake() override { Refresh(); }
    void OnDisable() override;
    void Update() override;

    bool WantsPress() const override { return true; }
    void OnPointerClick(const PointerEventData&) override;

private:
    friend class UIInput;
    void SetFocusedByInput(bool value); // UIInput's side of focusing
    void Assign(std::string_view value, bool notify);
    void Refresh();

    std::string text;
    std::string composition;
    std::size_t caret = 0;
    bool focused = false;
    bool caretVisible = true;
    double blinkStart = 0.0;
    std::map<std::uint64_t, TextHandler> valueChanged;
    std::map<std::uint64_t, TextHandler> endEdit;
    std::uint64_t nextToken = 1;
};

} // namespace engine
