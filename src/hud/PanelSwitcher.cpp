#include "hud/PanelSwitcher.h"

#include "common/kit/PanelFrame.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIInput.h"

namespace {

bool IsPanelName(const std::string& name) {
    return name.rfind("Panel", 0) == 0 || name.rfind("UIPanel", 0) == 0;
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
    // A panel with a frame closes through its own button, so a panel that has locked it (a spin running)
    // stays open.
    if (auto* frame = top->GetComponent<PanelFrame>(); frame && frame->ButtonClose) {
        return frame->ButtonClose->Click();
    }
    top->SetActive(false);
    return true;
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
