#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine

// The one notice of a scene ("MessageBox" under the canvas): a message and an OK button, shown over everything.
class MessageBox : public engine::Component {
public:
    engine::Text* Message = nullptr;
    engine::Button* ButtonOk = nullptr;

    void Show(const std::string& message);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t okToken = 0;
};
