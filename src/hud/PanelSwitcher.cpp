#include "hud/PanelSwitcher.h"

#include <cctype>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"

namespace {

constexpr const char* CloseButtonName = "ButtonClose";

// Panels are named Panel… or UIPanel…; the rows inside a panel (UIPanelHeroSkillItem_3) are not panels.
bool IsPanelName(const std::string& name) {
    if (name.rfind("Panel", 0) != 0 && name.rfind("UIPanel", 0) != 0) {
        return false;
    }
    std::string_view stem = name;
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) {
        stem.remove_suffix(1);
    }
    if (!stem.empty() && stem.back() == '_') {
        stem.remove_suffix(1);
    }
    return !stem.ends_with("Item");
}

// The panel's own close button: the first object named ButtonClose under it, leaving out the panels inside it.
engine::Button* OwnCloseButton(engine::SceneObject& panel) {
    for (const auto& child : panel.Children()) {
        engine::SceneObject& c = *child;
        if (c.IsDestroyed() || IsPanelName(c.Name())) {
            continue;
        }
        if (c.Name() == CloseButtonName) {
            if (auto* button = c.GetComponent<engine::Button>()) {
                return button;
            }
        }
        if (engine::Button* deeper = OwnCloseButton(c)) {
            return deeper;
        }
    }
    return nullptr;
}

// The last drawn open panel: later siblings and deeper objects are drawn on top.
engine::SceneObject* TopmostPanel(engine::SceneObject& node) {
    const auto& children = node.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::SceneObject& child = **it;
        if (!child.ActiveSelf() || child.IsDestroyed()) {
            continue;
        }
        if (engine::SceneObject* deeper = TopmostPanel(child)) {
            return deeper;
        }
        if (IsPanelName(child.Name())) {
            return &child;
        }
    }
    return nullptr;
}

} // namespace

engine::SceneObject* PanelSwitcher::FindPanel(const std::string& name) const {
    return Canvas ? Canvas->Find(name) : nullptr;
}

bool PanelSwitcher::Toggle(const std::string& panelName) {
    engine::SceneObject* panel = FindPanel(panelName);
    if (!panel) {
        return false;
    }
    const bool open = !panel->ActiveSelf();
    if (open) {
        for (const Entry& e : Entries) {
            if (e.PanelName != panelName) {
                if (engine::SceneObject* other = FindPanel(e.PanelName)) {
                    other->SetActive(false);
                }
            }
        }
    }
    panel->SetActive(open);
    return true;
}

bool PanelSwitcher::CloseTop() {
    if (!Canvas) {
        return false;
    }
    engine::SceneObject* top = TopmostPanel(*Canvas);
    if (!top) {
        return false;
    }
    // Only what the player could press: a close button that a lesson, a spin or a lock has hidden or disabled
    // keeps the panel open, and a panel without one is not closed from the keyboard at all.
    engine::Button* close = OwnCloseButton(*top);
    return close && close->Click();
}

void PanelSwitcher::OnEnable() {
    for (const Entry& e : Entries) {
        if (e.Button) {
            const std::string name = e.PanelName;
            clickTokens.push_back(e.Button->AddOnClick([this, name] { Toggle(name); }));
        } else {
            clickTokens.push_back(0);
        }
    }
    escapeToken = engine::UIInput::Of(GetWorld()).AddOnEscape([this] { CloseTop(); });
}

void PanelSwitcher::OnDisable() {
    for (std::size_t i = 0; i < Entries.size() && i < clickTokens.size(); ++i) {
        if (Entries[i].Button && clickTokens[i]) {
            Entries[i].Button->RemoveOnClick(clickTokens[i]);
        }
    }
    clickTokens.clear();
    engine::UIInput::Of(GetWorld()).RemoveOnEscape(escapeToken);
    escapeToken = 0;
}
