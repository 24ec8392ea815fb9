#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class InputField;
class SceneObject;
class Text;
} // namespace engine

// The promo-code panel: a typed code is handed to the promo rules and their message shows for three seconds.
class UIPanelPromoCode : public engine::Component {
public:
    static constexpr float MessageSeconds = 3.0f;

    engine::Button* ButtonClose = nullptr;
    engine::Button* ButtonSubmitCode = nullptr;
    engine::InputField* Input = nullptr;
    engine::SceneObject* ObjFailedPromoCode = nullptr;
    engine::Text* TextFailedPromoCode = nullptr;

    void Show();
    void Submit();
    void ShowMessage(const std::string& message);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t submitToken = 0;
    std::uint64_t hideMessage = 0;
};
