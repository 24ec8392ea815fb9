/*
 * Keeps one line of text, its caret and any unfinished composition, and pushes the result to the
 * label after each change. Focus is requested from UIInput, which reports back through
 * SetFocusedByInput; the typing methods do nothing until then. Setters and typing both clean and
 * limit the text before storing it, then refresh, then raise the event, so handlers find the label
 * already up to date. The caret counts code points and is turned into a byte offset wherever the
 * string is cut.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// Runs over a copy, so a handler may add or remove handlers during the call: one removed in the
// meantime is skipped, one added waits for the next event. Map order makes it registration order.
void Raise(std::map<std::uint64_t, InputField::TextHandler>& handlers, const std::string& value) {
    auto copy = handlers;
    for (auto& [token, handler] : copy) {
        if (handlers.count(token)) {
            handler(value);
        }
    }
}

} // namespace

bool InputField::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Object());
}

void InputField::Assign(std::string_view value, bool notify) {
    std::string clean = Utf8::SanitizeLine(value);
    if (CharacterLimit > 0) {
        // Cutting after cleaning keeps dropped characters from using up the limit.
        clean = Utf8::Truncate(clean, static_cast<std::size_t>(CharacterLimit));
    }
    bool changed = clean != text;
    text = std::move(clean);
    caret = std::min(caret, Utf8::CodePointCount(text));
    Refresh();
    if (changed && notify) {
        Raise(valueChanged, text);
    }
}

void InputField::SetText(std::string_view value) {
    Assign(value, true);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    Assign(value, false);
}

std::uint64_t InputField::AddOnValueChanged(TextHandler handler) {
    // Both events draw from one counter, so a token belongs to one of them only.
    std::uint64_t token = nextToken++;
    valueChanged.emplace(token, std::move(handler));
    return token;
}

void InputField::RemoveOnValueChanged(std::uint64_t token) {
    valueChanged.erase(token);
}

std::uint64_t InputField::AddOnEndEdit(TextHandler handler) {
    std::uint64_t token = nextToken++;
    endEdit.emplace(token, std::move(handler));
    return token;
}

void InputField::RemoveOnEndEdit(std::uint64_t token) {
    endEdit.erase(token);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) {
        return;
    }
    UIInput::Of(GetWorld()).SetFocus(this);
}

void InputField::DeactivateInputField() {
    // The focused flag is left for UIInput to clear, so the end-edit event has a single source.
    if (focused) {
        UIInput::Of(GetWorld()).SetFocus(nullptr);
    }
}

void InputField::SetFocusedByInput(bool value) {
    // Repeated calls stop here, so one edit raises the end-edit event once.
    if (focused == value) {
        return;
    }
    focused = value;
    composition.clear();
    if (focused) {
        caret = Utf8::CodePointCount(text);
        caretVisible = true;
        blinkStart = GetWorld().Time().UnscaledTime;
        Refresh();
        return;
    }
    Refresh();
    Raise(endEdit, text);
}

void InputField::InsertText(std::string_view utf8) {
    if (!focused) {
        return;
    }
    composition.clear();
    std::string add = Utf8::SanitizeLine(utf8);
    if (CharacterLimit > 0) {
        std::size_t have = Utf8::CodePointCount(text);
        // With a limit of 10 and 8 code points present, room is 2 and the rest of the input is
        // dropped.
        std::size_t room = have >= static_cast<std::size_t>(CharacterLimit) ? 0 : CharacterLimit - have;
        add = Utf8::Truncate(add, room);
    }
    if (add.empty()) {
        Refresh();
        return;
    }
    std::size_t at = Utf8::ByteOffset(text, caret);
    text.insert(at, add);
    caret += Utf8::CodePointCount(add);
    caretVisible = true;
    blinkStart = GetWorld().Time().UnscaledTime;
    Refresh();
    Raise(valueChanged, text);
}

void InputField::SetComposition(std::string_view utf8) {
    if (!focused) {
        return;
    }
    composition = Utf8::SanitizeLine(utf8);
    Refresh();
}

void InputField::SetCaretPosition(std::size_t position) {
    caret = std::min(position, Utf8::CodePointCount(text));
    caretVisible = true;
    if (focused) {
        blinkStart = GetWorld().Time().UnscaledTime;
    }
    Refresh();
}

void InputField::HandleKey(UIKey key) {
    if (!focused) {
        return;
    }
    // While the IME composes, its editing keys belong to it; Esc still leaves the field.
    if (!composition.empty() && key != UIKey::Escape) {
        return;
    }
    std::size_t count = Utf8::CodePointCount(text);
    switch (key) {
    case UIKey::Backspace:
        if (caret > 0) {
            // A code point may take several bytes, so the erased range runs between two byte
            // offsets.
            std::size_t from = Utf8::ByteOffset(text, caret - 1);
            std::size_t to = Utf8::ByteOffset(text, caret);
            text.erase(from, to - from);
            --caret;
            Refresh();
            Raise(valueChanged, text);
        }
        break;
    case UIKey::Delete:
        if (caret < count) {
            std::size_t from = Utf8::ByteOffset(text, caret);
            std::size_t to = Utf8::ByteOffset(text, caret + 1);
            text.erase(from, to - from);
            Refresh();
            Raise(valueChanged, text);
        }
        break;
    case UIKey::Left:
        SetCaretPosition(caret > 0 ? caret - 1 : 0);
        break;
    case UIKey::Right:
        // SetCaretPosition caps this at the end of the text.
        SetCaretPosition(caret + 1);
        break;
    case UIKey::Home:
        SetCaretPosition(0);
        break;
    case UIKey::End:
        SetCaretPosition(count);
        break;
    case UIKey::Enter:
    // Both keys keep the typed text; Escape does not restore the old one.
    case UIKey::Escape:
        DeactivateInputField();
        break;
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused || CaretBlinkRate <= 0.0f) {
        return;
    }
    // Even phases show the caret. At 0.53 seconds per phase, 0.6 seconds gives phase 1 and hides
    // it, 1.2 seconds gives phase 2 and shows it.
    double phase = (GetWorld().Time().UnscaledTime - blinkStart) / CaretBlinkRate;
    bool visible = static_cast<long long>(std::floor(phase)) % 2 == 0;
    if (visible != caretVisible) {
        caretVisible = visible;
        Refresh();
    }
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::Refresh() {
    bool empty = text.empty() && composition.empty();
    if (TextComponent) {
        std::size_t at = Utf8::ByteOffset(text, caret);
        std::string shown = focused ? text.substr(0, at) + composition + text.substr(at) : text;
        TextComponent->RichText = false;
        TextComponent->SetText(std::move(shown));
        // The caret stands after the composition: with "ab", caret 1 and composition "xy", the
        // label shows "axyb" and CaretByte is 3.
        TextComponent->CaretByte = focused && caretVisible ? static_cast<int>(at + composition.size()) : -1;
    }
    if (Placeholder) {
        Placeholder->SetEnabled(empty && !focused);
    }
}

} // namespace engine
