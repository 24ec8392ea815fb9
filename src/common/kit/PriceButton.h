#pragma once

#include <string>

#include "common/CurrencyType.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

// A buy button: the price with its currency's icon. A price the player cannot pay shows in red and leaves the
// button disabled, so a press does nothing; the rule that charges still checks the balance itself.
class PriceButton : public engine::Component {
public:
    engine::Button* Button = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* Price = nullptr;

    static const char* IconOf(CurrencyType currency);

    // `price` is the text as the panel formats it (the number notation, or a keyed "Free").
    void Set(const std::string& price, CurrencyType currency, bool affordable);
    // Shows a state without a price ("Sold out", "Max"): the icon hides and the button is disabled.
    void SetUnavailable(const std::string& text);
    bool Affordable() const { return affordable; }

private:
    bool affordable = true;
};
