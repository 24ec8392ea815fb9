/*
 * Builds the portal screen and runs it. Build lays everything out once, in a portal area and a
 * card area that take turns on screen; OnEnable hooks up the taps and Update keeps button states
 * and countdowns current. A draw click gets cards from PortalRules and hands them to ShowDrawn,
 * which swaps the areas and starts the ShowCards coroutine. That coroutine and the tap button over
 * the cards talk through the skip and tapped flags, and its last steps bring the portal area back.
 */
#include "weapons/UIPanelPortal.h"

#include <algorithm>
#include <string>

#include "common/kit/PanelFrame.h"
#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "engine/time/Clock.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "progress/Progress.h"
#include "progress/ProgressGame.h"
#include "weapons/PortalCharacterItem.h"
#include "weapons/PortalRules.h"
#include "weapons/Skin.h"
#include "weapons/UIPanelWeapons.h"

using engine::SceneObject;
using engine::TextAlignment;

namespace {

constexpr float W = 1080.0f - 60.0f - 2.0f * KitStyle::Margin;
constexpr float PortalX = W * 0.5f;
constexpr float PortalY = 360.0f;
// Two columns and the 24 gap between them fill W exactly, so right-hand items start at Half + 24.
constexpr float Half = (W - 24.0f) * 0.5f;
constexpr float DrawHeight = 150.0f;

// A draw button: its keyed title above a price with its currency icon.
engine::Button& DrawButton(SceneObject& body, const std::string& name, float x, float y, const std::string& key,
                           const std::string& sprite, const std::string& priceName, engine::Text*& price) {
    SceneObject& o = PanelKit::At(body, name, x, y, Half, DrawHeight);
    engine::Button& button = PanelKit::AddButton(o, sprite);
    PanelKit::Label(PanelKit::Fill(o, "TextTitle", 8.0f, 10.0f, 8.0f, DrawHeight * 0.5f), key, KitStyle::LabelSize)
        .Bold = true;
    SceneObject& icon = PanelKit::Anchored(o, "Icon", {0.5f, 1.0f}, {1.0f, 1.0f}, {-50.0f, -14.0f}, {52.0f, 52.0f});
    PanelKit::AddImage(icon, "icon_weapons").RaycastTarget = false;
    SceneObject& text =
        PanelKit::Anchored(o, priceName, {0.5f, 1.0f}, {0.0f, 1.0f}, {-40.0f, -10.0f}, {Half * 0.5f + 40.0f, 60.0f});
    price = &PanelKit::Value(text, "", KitStyle::LabelSize, TextAlignment::MiddleLeft, KitStyle::GoldColor);
    price->Bold = true;
    return button;
}

// A timed offer: its button while available, its countdown while not.
void TimedOffer(SceneObject& body, const std::string& name, float x, float y, SceneObject*& available,
                SceneObject*& unavailable, const std::string& timerName, engine::Text*& timerText) {
    // Both states lie on the same rectangle, so only one may be active; RefreshTimers gives the
    // pair opposite flags. The name "FreeWeapon" yields ObjFreeWeaponAvailable and
    // ObjFreeWeaponUnavailable.
    available = &PanelKit::At(body, "Obj" + name + "Available", x, y, Half, DrawHeight);
    unavailable = &PanelKit::At(body, "Obj" + name + "Unavailable", x, y, Half, DrawHeight);
    PanelKit::AddImage(*unavailable, "button_disabled", engine::Color::White(), true);
    timerText = &PanelKit::Value(PanelKit::Fill(*unavailable, timerName, 8.0f, 8.0f, 8.0f, 8.0f), "",
                                 KitStyle::LabelSize, TextAlignment::MiddleCenter, KitStyle::DimTextColor);
}

void SetTimer(engine::Text& text, engine::TimeSpan left) {
    text.SetText(LocalizationManager::Format("portal.new_in", left.Minutes(), left.Seconds()));
}

} // namespace

// Puts the component on the frame's own object and keeps pointers to the parts that the refreshes
// change. Click handlers are left to OnEnable, so they exist only while the panel is enabled.
UIPanelPortal& UIPanelPortal::Build(SceneObject& parent, UIPanelWeapons& controller) {
    PanelFrame& frame = PanelKit::FeatureFrame(parent, "PanelPortal", "portal.title");
    auto& panel = frame.Object().AddComponent<UIPanelPortal>();
    panel.Frame = &frame;
    panel.Controller = &controller;
    SceneObject& body = *frame.Body;

    SceneObject& portalArea = PanelKit::Fill(body, "ObjPortal");
    panel.ObjPortal = &portalArea;
    panel.TextFragments = &PanelKit::Value(PanelKit::At(portalArea, "TextFragments", 0.0f, 0.0f, W, 60.0f), "",
                                           KitStyle::LabelSize, TextAlignment::MiddleCenter, KitStyle::GoldColor);
    panel.TextFragments->Bold = true;
    SceneObject& portal =
        PanelKit::Anchored(portalArea, "Portal", {0.0f, 0.0f}, {0.5f, 0.5f}, {PortalX, PortalY}, {520.0f, 520.0f});
    PanelKit::AddImage(portal, "portal").RaycastTarget = false;
    panel.Portal = &portal;

    // From the top, the portal image spans 100 to 620, the draws start at 700, the timed offers at
    // 700 + 150 + 20 = 870 and the weapons button at 870 + 150 + 30 = 1050.
    constexpr float row1 = 700.0f;
    constexpr float row2 = row1 + DrawHeight + 20.0f;
    panel.ButtonPortalX1 = &DrawButton(portalArea, "ButtonPortalX1", 0.0f, row1, "portal.x1", "button_green",
                                       "TextPriceCards1", panel.TextPriceCards1);
    // The ten-card price is a constant, so it is written once here and needs no member. The single
    // price depends on the first draw and is left to RefreshFirstDraw.
    engine::Text* price10 = nullptr;
    panel.ButtonPortalX10 = &DrawButton(portalArea, "ButtonPortalX10", Half + 24.0f, row1, "portal.x10", "button_green",
                                        "TextPriceCards10", price10);
    price10->SetText(std::to_string(PortalRules::PriceX10));

    TimedOffer(portalArea, "FreeWeapon", 0.0f, row2, panel.ObjFreeWeaponAvailable, panel.ObjFreeWeaponUnavailable,
               "TextClaimFreeWeaponsTimer", panel.TextClaimFreeWeaponsTimer);
    engine::Text* adsPrice = nullptr;
    // As a child of the available state, this button disappears while the countdown runs. When it
    // is visible, RefreshButtons still blocks it until enough offers are watched.
    panel.ButtonPortalX5 = &DrawButton(*panel.ObjFreeWeaponAvailable, "ButtonPortalX5", 0.0f, 0.0f, "portal.offers",
                                       "button", "TextPriceCardsAds", adsPrice);
    panel.TextPriceCardsAds = adsPrice;
    TimedOffer(portalArea, "VideoAd", Half + 24.0f, row2, panel.ObjVideoAdAvailable, panel.ObjVideoAdUnavailable,
               "TextVideoAdTimer", panel.TextVideoAdTimer);
    SceneObject& ad = PanelKit::At(*panel.ObjVideoAdAvailable, "ButtonVideoAd", 0.0f, 0.0f, Half, DrawHeight);
    panel.ButtonVideoAd = &PanelKit::AddButton(ad, "button", "portal.fragment_offer");
    panel.ButtonShowWeapons = &PanelKit::AddButton(
        PanelKit::At(portalArea, "ButtonShowWeapons", 0.0f, row2 + DrawHeight + 30.0f, W, KitStyle::ButtonHeight),
        "button", "portal.weapons");

    SceneObject& cards = PanelKit::Fill(body, "ObjCards");
    panel.ObjCards = &cards;
    // The portal stays faintly behind the cards it sends out.
    SceneObject& glow =
        PanelKit::Anchored(cards, "PortalGlow", {0.0f, 0.0f}, {0.5f, 0.5f}, {PortalX, PortalY}, {520.0f, 520.0f});
    PanelKit::AddImage(glow, "portal", engine::Color{1.0f, 1.0f, 1.0f, 0.25f}).RaycastTarget = false;
    panel.ObjCards1 = &PanelKit::Fill(cards, "ObjCards1");
    panel.Cards1.push_back(
        &PortalCharacterItem::Build(*panel.ObjCards1, "Card_0", PortalX - 190.0f, 180.0f, 380.0f, 520.0f));
    panel.ObjCards10 = &PanelKit::Fill(cards, "ObjCards10");
    constexpr float gap = 12.0f;
    // Five cards and four gaps fill W. Card 7 falls in column 7 % 5 = 2 and row 7 / 5 = 1, so its
    // x is 2 * (cardW + 12) and its y is 140 + 430 = 570.
    constexpr float cardW = (W - 4.0f * gap) / 5.0f;
    constexpr float cardH = 380.0f;
    for (int i = 0; i < 10; ++i) {
        const float x = static_cast<float>(i % 5) * (cardW + gap);
        const float y = 140.0f + static_cast<float>(i / 5) * (cardH + 50.0f);
        panel.Cards10.push_back(
            &PortalCharacterItem::Build(*panel.ObjCards10, "Card_" + std::to_string(i), x, y, cardW, cardH));
    }
    // The whole card area takes the taps that skip and end the reveal.
    SceneObject& tapArea = PanelKit::Fill(cards, "ButtonCardsContinue");
    PanelKit::AddImage(tapArea, "", engine::Color::Clear());
    panel.ButtonCardsContinue = &tapArea.AddComponent<engine::Button>();
    SceneObject& hint =
        PanelKit::Anchored(cards, "TextTapToContinue", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {W, 60.0f});
    PanelKit::Label(hint, "portal.tap_to_continue", KitStyle::LabelSize, TextAlignment::MiddleCenter,
                    KitStyle::DimTextColor);
    panel.ObjTapToContinue = &hint;
    cards.SetActive(false);
    return panel;
}

bool UIPanelPortal::Revealing() const {
    return ObjCards->ActiveSelf();
}

void UIPanelPortal::OnEnable() {
    // A reveal cut short by closing the panel is not resumed.
    ObjCards->SetActive(false);
    ObjPortal->SetActive(true);
    // The order must match the button list in OnDisable, which pairs tokens with buttons by index.
    tokens = {ButtonPortalX1->AddOnClick([this] { OnButtonPortalX1Click(); }),
              ButtonPortalX10->AddOnClick([this] { OnButtonPortalX10Click(); }),
              ButtonPortalX5->AddOnClick([this] { OnButtonPortalX5Click(); }),
              ButtonVideoAd->AddOnClick([this] { OnButtonVideoAdClick(); }),
              ButtonShowWeapons->AddOnClick([this] { Controller->ShowWeapons(); }),
              ButtonCardsContinue->AddOnClick([this] {
                  // One tap sets both flags: skip cuts the flights short, and tapped ends the
                  // reveal once the cards lie still. ShowCards clears them where an earlier tap
                  // must not count.
                  skip = true;
                  tapped = true;
              })};
    timer = RefreshSeconds;
    RefreshButtons();
    RefreshTimers();
    RefreshFirstDraw();
}

void UIPanelPortal::OnDisable() {
    const std::vector<engine::Button*> buttons{ButtonPortalX1, ButtonPortalX10,   ButtonPortalX5,
                                               ButtonVideoAd,  ButtonShowWeapons, ButtonCardsContinue};
    // Handlers left in place would be joined by a second set on the next enable, and one press
    // would then run twice.
    for (std::size_t i = 0; i < tokens.size() && i < buttons.size(); ++i) {
        buttons[i]->RemoveOnClick(tokens[i]);
    }
    tokens.clear();
}

// Button states are polled every half second, but the countdowns are rewritten on each update, so
// an offer opens as soon as its time has come.
void UIPanelPortal::Update() {
    timer += GetWorld().Time().DeltaTime;
    if (timer >= RefreshSeconds) {
        timer = 0.0f;
        RefreshButtons();
    }
    RefreshTimers();
}

void UIPanelPortal::RefreshButtons() {
    const auto& g = Progress::game();
    ButtonPortalX1->Interactable = PortalRules::CanDrawX1(g);
    ButtonPortalX10->Interactable = PortalRules::CanDrawX10(g);
    ButtonPortalX5->Interactable = g.AdsWatchedTotal >= PortalRules::OffersPerDraw;
    TextPriceCardsAds->SetText(std::to_string(g.AdsWatchedTotal) + "/" + std::to_string(PortalRules::OffersPerDraw));
    TextFragments->SetText(LocalizationManager::Format("portal.fragments", g.WeaponFragments));
}

void UIPanelPortal::RefreshTimers() {
    const auto& g = Progress::game();
    // One clock reading serves both offers, so a state and the time left beside it belong to the
    // same moment.
    const engine::DateTime now = GetWorld().GetClock().Now();
    const bool adReady = PortalRules::FragmentOfferReady(g, now);
    ObjVideoAdAvailable->SetActive(adReady);
    ObjVideoAdUnavailable->SetActive(!adReady);
    if (!adReady) {
        SetTimer(*TextVideoAdTimer, PortalRules::FragmentOfferReadyAt(g) - now);
    }
    const bool drawReady = PortalRules::OfferDrawReady(g, now);
    ObjFreeWeaponAvailable->SetActive(drawReady);
    ObjFreeWeaponUnavailable->SetActive(!drawReady);
    if (!drawReady) {
        SetTimer(*TextClaimFreeWeaponsTimer, PortalRules::OfferDrawReadyAt(g) - now);
    }
}

// Until the free weapon has been given, the way to the weapons is hidden and the single draw reads
// as free. The draw clicks call this again because a draw may have changed that flag.
void UIPanelPortal::RefreshFirstDraw() {
    const auto& g = Progress::game();
    ButtonShowWeapons->Object().SetActive(g.HasGivenOneFreeWeapon);
    TextPriceCards1->SetText(g.HasGivenOneFreeWeapon ? std::to_string(PortalRules::PriceX1)
                                                     : LocalizationManager::GetLocalizedElement("portal.free"));
}

void UIPanelPortal::OnButtonPortalX1Click() {
    // Asked before the draw, so it tells whether this very draw was the free one. Only then, and
    // only if a card came out, is the Skin set up again.
    const bool free = PortalRules::FreeDrawPending(Progress::game());
    const auto drawn = PortalRules::DrawX1(Progress::game(), GetWorld().GetRandom().Gameplay);
    if (free && !drawn.empty()) {
        if (Skin* skin = Skin::Find()) {
            skin->Setup();
        }
    }
    ShowDrawn(drawn);
    RefreshFirstDraw();
}

void UIPanelPortal::OnButtonPortalX10Click() {
    ShowDrawn(PortalRules::DrawX10(Progress::game(), GetWorld().GetRandom().Gameplay));
    RefreshFirstDraw();
}

void UIPanelPortal::OnButtonPortalX5Click() {
    ShowDrawn(
        PortalRules::DrawByOffers(Progress::game(), GetWorld().GetRandom().Gameplay, GetWorld().GetClock().Now()));
    RefreshFirstDraw();
}

void UIPanelPortal::OnButtonVideoAdClick() {
    PortalRules::TakeFragmentOffer(Progress::game(), GetWorld().GetClock().Now());
    // This offer deals no cards, so the portal stays up and shows the new state at once instead of
    // waiting for the next poll.
    RefreshButtons();
    RefreshTimers();
}

// An empty draw leaves the portal as it was. Two or more cards go to the ten-card set, a single
// one to its own larger card.
void UIPanelPortal::ShowDrawn(const std::vector<PortalCard>& drawn) {
    if (drawn.empty()) {
        return;
    }
    RefreshButtons();
    ObjPortal->SetActive(false);
    ObjCards->SetActive(true);
    const bool ten = drawn.size() > 1;
    ObjCards1->SetActive(!ten);
    ObjCards10->SetActive(ten);
    std::vector<PortalCharacterItem*>& set = ten ? Cards10 : Cards1;
    for (std::size_t i = 0; i < set.size() && i < drawn.size(); ++i) {
        set[i]->Setup(drawn[i].Tier, drawn[i].ID);
        set[i]->SetDuplicate(drawn[i].Duplicate);
    }
    // An earlier reveal has to end first: both would move the same cards and share the flags, and
    // the older one could bring the portal back too soon.
    StopCoroutine(reveal);
    reveal = StartCoroutine(ShowCards(set));
}

// Deals the cards one after another, then waits for the closing tap. Each card flies for 0.3 s and
// rests for 0.31 s, so ten cards take about 6.1 s without a tap. The list is taken by value, so
// the coroutine holds its own copy across its waits.
engine::Task UIPanelPortal::ShowCards(std::vector<PortalCharacterItem*> cards) {
    skip = false;
    tapped = false;
    ObjTapToContinue->SetActive(false);
    const engine::Vector2 start{PortalX, PortalY};
    // Cards wait hidden until their turn: a card at scale 0 would still show its name.
    for (PortalCharacterItem* card : cards) {
        card->Object().GetTransform().LocalScale = {0.0f, 0.0f};
        card->Object().SetActive(false);
    }
    for (PortalCharacterItem* card : cards) {
        card->Object().SetActive(true);
        auto& t = card->Object().GetTransform();
        const engine::Vector2 end{card->HomeX, card->HomeY};
        float f = 0.0f;
        // Nothing resets skip during the reveal, so after a tap neither loop waits again and the
        // remaining cards are all placed in the same frame.
        while (!skip && f < 1.0f) {
            // Adds the part of the flight covered by one frame, capped at 1. At 60 frames a second
            // that is 0.0167 / 0.3, about 0.056, so a card lands after some 18 frames.
            f = std::min(1.0f, f + GetWorld().Time().DeltaTime / FlySeconds);
            t.LocalScale = {f, f};
            t.AnchoredPosition = {start.X + (end.X - start.X) * f, start.Y + (end.Y - start.Y) * f};
            t.Rotation = 1.0f + 358.0f * f;
            co_await engine::NextFrame();
        }
        float waited = 0.0f;
        while (!skip && waited < CardPauseSeconds) {
            waited += GetWorld().Time().DeltaTime;
            co_await engine::NextFrame();
        }
        // Sets the exact resting state, since a skip can leave a card halfway or still at scale 0.
        t.LocalScale = {1.0f, 1.0f};
        t.AnchoredPosition = end;
        t.Rotation = 0.0f;
    }
    co_await engine::WaitSeconds(0.1f);
    // Forgets the tap that skipped the flights; otherwise it would also end the reveal before the
    // cards could be seen.
    tapped = false;
    ObjTapToContinue->SetActive(true);
    co_await engine::WaitUntil([this] { return tapped; });
    ObjCards->SetActive(false);
    ObjPortal->SetActive(true);
    RefreshButtons();
    RefreshTimers();
}
