/*
 * Takes a typed code to PromoCodes and shows the answer for a short time. Submit either reloads
 * the scene or passes the message to ShowMessage, which translates it, reveals the box and starts
 * a coroutine that hides it again. The handle of that coroutine is kept so that a newer message
 * can replace the older one's timer.
 */
#include "shop/UIPanelPromoCode.h"

#include <string>
#include <string_view>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "shop/PromoCodes.h"

namespace {

// Holds a plain pointer across the wait, so the box must still exist when the time is up.
engine::Task HideAfter(engine::SceneObject* box, float seconds) {
    co_await engine::WaitSeconds(seconds);
    box->SetActive(false);
}

// The answers of the codes are fixed English texts; each has its key in the language tables.
std::string Translated(const std::string& message) {
    struct Entry {
        std::string_view English;
        const char* Key;
    };
    // Messages are matched by their exact text. If the wording changes where the message is made,
    // it must change here too, or the untranslated text is shown.
    static constexpr Entry Keys[] = {{PromoCodes::AlreadyUsed, "promo.already_used"},
                                     {PromoCodes::Invalid, "promo.invalid"},
                                     {"Tourist skin activated", "promo.tourist_skin"},
                                     {"Gift activated (+1000 gems)", "promo.gift_1000"},
                                     {"Gift activated (+5000 gems)", "promo.gift_5000"},
                                     {"FIX APPLIED (+ check your mercenary)", "promo.fix_applied"}};
    for (const Entry& e : Keys) {
        if (e.English == message) {
            return LocalizationManager::Lookup(e.Key).value_or(message);
        }
    }
    return message;
}

} // namespace

void UIPanelPromoCode::Show() {
    Object().SetActive(true);
    Object().SetAsLastSibling();
}

void UIPanelPromoCode::Submit() {
    // A panel without an input field submits an empty code.
    const std::string code = Input ? Input->GetText() : std::string();
    const PromoCodes::Outcome outcome = PromoCodes::Submit(code);
    // Reloading the active scene replaces this panel, so the method returns at once and any
    // message is dropped.
    if (outcome.ReloadScene) {
        engine::SceneManager& scenes = GetWorld().Scenes();
        scenes.LoadScene(scenes.ActiveSceneName());
        return;
    }
    if (outcome.Message) {
        ShowMessage(*outcome.Message);
    }
}

void UIPanelPromoCode::ShowMessage(const std::string& message) {
    if (!ObjFailedPromoCode) {
        return;
    }
    if (TextFailedPromoCode) {
        TextFailedPromoCode->SetText(Translated(message));
    }
    ObjFailedPromoCode->SetActive(true);
    // The older timer would cut the new message short: with messages at 0 and 2 seconds, the
    // second would vanish at 3 instead of 5.
    if (hideMessage != 0) {
        StopCoroutine(hideMessage);
    }
    hideMessage = StartCoroutine(HideAfter(ObjFailedPromoCode, MessageSeconds));
}

// Each opening starts clean, with the old message hidden and the field emptied without raising its
// change event.
void UIPanelPromoCode::OnEnable() {
    if (ButtonSubmitCode) {
        submitToken = ButtonSubmitCode->AddOnClick([this] { Submit(); });
    }
    if (ObjFailedPromoCode) {
        ObjFailedPromoCode->SetActive(false);
    }
    if (Input) {
        Input->SetTextWithoutNotify("");
    }
    hideMessage = 0;
}

void UIPanelPromoCode::OnDisable() {
    if (ButtonSubmitCode) {
        ButtonSubmitCode->RemoveOnClick(submitToken);
    }
    submitToken = 0;
}
