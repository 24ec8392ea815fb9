#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine

// The one yes/no question of a scene ("ConfirmDialog" under the canvas), shown over everything. The answer's
// action runs after the dialog hides. Actions are kept only while the question is open.
class ConfirmDialog : public engine::Component {
public:
    engine::Text* Message = nullptr;
    engine::Button* ButtonYes = nullptr;
    engine::Button* ButtonNo = nullptr;

    // The message is shown as given; panels pass a keyed text.
    void Show(const std::string& message, std::function<void()> onYes, std::function<void()> onNo = {});
    void Answer(bool yes);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::function<void()> yes;
    std::function<void()> no;
    std::uint64_t yesToken = 0;
    std::uint64_t noToken = 0;
};
