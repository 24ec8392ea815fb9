/*
 * Reads the balance from the record every frame, so code that changes the points need not notify
 * the label; without a text component it does nothing.
 */
#include "prestige/TextPrestigePoint.h"

#include "common/BigNumberFormat.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "progress/Progress.h"

void TextPrestigePoint::Awake() {
    if (!Text) {
        Text = Object().GetComponent<engine::Text>();
    }
}

void TextPrestigePoint::OnEnable() {
    Refresh();
}

void TextPrestigePoint::Update() {
    Refresh();
}

void TextPrestigePoint::Refresh() {
    if (Text) {
        Text->SetText(BigNumberFormat::FormatNumber(Progress::game().PrestigePointsValue(),
                                                    BigNumberFormat::Notation::Scientific));
    }
}
