#include "shop/UIPanelPromoCode.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "shop/PromoCodes.h"

namespace {

engine::Task HideAfter(engine::SceneObject* box, float seconds) {
    co_await engine::WaitSeconds(seconds);
    box->SetActive(false);
}

} // namespace

void UIPanelPromoCode::Show() {
    Object().SetActive(true);
    Object().SetAsLastSibling();
}

void UIPanelPromoCode::Submit() {
    const std::string code = Input ? Input->GetText() : std::string();
    const PromoCodes::Outcome outcome = PromoCodes::Submit(code);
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
        TextFailedPromoCode->SetText(message);
    }
    ObjFailedPromoCode->SetActive(true);
    if (hideMessage != 0) {
        StopCoroutine(hideMessage);
    }
    hideMessage = StartCoroutine(HideAfter(ObjFailedPromoCode, MessageSeconds));
}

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
