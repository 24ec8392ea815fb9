#include "rewards/EventCurrency.h"

#include "engine/ui/Text.h"
#include "hud/UI.h"
#include "progress/Progress.h"

void EventCurrency::Update() {
    if (Text) {
        Text->SetText(UI::FormatNumber(Progress::game().GetEventCurrency(Event), UI::CurrentNotation()));
    }
}
