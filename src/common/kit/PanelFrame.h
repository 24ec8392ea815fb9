#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class Button;
class SceneObject;
class Text;
} // namespace engine

// A panel's frame: its title, its close button ("ButtonClose", which Esc presses too) and the body the panel
// fills. Closing hides the panel and raises OnClosed. A sequence that must not be left half-way (a spin, a lesson)
// locks the close button, which hides it.
class PanelFrame : public engine::Component {
public:
    engine::Text* Title = nullptr;
    engine::Button* ButtonClose = nullptr;
    engine::SceneObject* Body = nullptr;

    engine::Signal<> OnClosed;

    void Close();
    void SetCloseLocked(bool locked);
    bool CloseLocked() const { return closeLocked; }

    void OnEnable() override;
    void OnDisable() override;

private:
    bool closeLocked = false;
    std::uint64_t closeToken = 0;
};
