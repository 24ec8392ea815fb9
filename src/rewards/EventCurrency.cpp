/*
 * Rewrites the bound label from the progress record on each update, so nothing has to announce a
 * change.
 */
#include "rewards/EventCurrency.h"

#include "common/BigNumberFormat.h"
#include "engine/ui/Text.h"
#include "progress/Progress.h"

void EventCurrency::Update() {
    if (Text) {
        Text->SetText(BigNumberFormat::FormatNumber(Progress::game().GetEventCurrency(Event),
                                                    BigNumberFormat::CurrentNotation()));
    }
}
