#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class SceneObject;
} // namespace engine

// The feature buttons' panels: a button opens its panel (closing the other panels it opens) or closes it when it
// is already open; Esc presses the topmost open panel's own close button, when that button is shown and usable. Panels
// are found by name under the canvas when pressed, so a button whose panel does not exist yet simply does nothing.
class PanelSwitcher : public engine::Component {
public:
    struct Entry {
        engine::Button* Button = nullptr;
        std::string PanelName;
    };

    engine::SceneObject* Canvas = nullptr;
    std::vector<Entry> Entries;

    // Opens or closes the named panel; false when there is no such panel.
    bool Toggle(const std::string& panelName);
    // Presses the close button of the topmost open panel (an object named Panel… or UIPanel…, not a row …Item);
    // false when no panel is open or its close button is missing, hidden or not interactable.
    bool CloseTop();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::SceneObject* FindPanel(const std::string& name) const;
    std::vector<std::uint64_t> clickTokens;
    std::uint64_t escapeToken = 0;
};
