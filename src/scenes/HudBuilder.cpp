/*
 * Builds the top readouts and the effects layer of the game screen and wires them to one UI
 * component. The UI object is made first; Readouts then gives it the texts, the hit-point bar and
 * the side buttons, and Effects the damage numbers and the block burst, as raw pointers into the
 * canvas tree. Reward numbers and flying coins are made ahead and hidden, and their managers also
 * get factories that use the same makers. BottomBarBuilder looks up the settings button made here,
 * so this build has to come before that one.
 */
#include "scenes/HudBuilder.h"

#include <string>

#include "common/kit/PanelKit.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/AnimFlyCoins.h"
#include "hud/AnimationsFlyResourcesManager.h"
#include "hud/CoinTextObject.h"
#include "hud/LootManager.h"
#include "hud/ObjRotate.h"
#include "hud/ParticlesEmitter.h"
#include "hud/ParticlesManager.h"
#include "hud/ParticlesPool.h"
#include "hud/TextDamage.h"
#include "hud/TextDamageRise.h"
#include "hud/UI.h"
#include "mining/MineLayout.h"

namespace {

using W = PanelKit;
using engine::TextAlignment;

// Reward numbers rise from the middle of the active block, so they fade out before the hit-point bar.
constexpr float LootX = 540.0f;
// The centre of the block at the top of the column, taken from MineLayout so that the reward
// numbers and the block burst follow a change of layout.
constexpr float LootY = MineLayout::AreaTop + MineLayout::ColumnTop + MineLayout::BlockSize * 0.5f;

// Fills its parent without margins, so children placed in a layer use the same coordinates as in
// the parent.
engine::SceneObject& Layer(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& layer = W::Fill(parent, name);
    return layer;
}

// The shadow is made before the number so that the number is drawn over it. Its margins of 4, 4,
// -4, -4 move a box of the same size 4 right and 4 down. TextDamage gets both texts, because the
// copy has to show the same digits.
TextDamage& MakeDamageNumber(engine::SceneObject& parent, int index) {
    engine::SceneObject& o = W::At(parent, "TextDamage_" + std::to_string(index), 0.0f, 0.0f, 360.0f, 72.0f);
    // A dark copy a few pixels down keeps the number readable over light stone.
    engine::Text& shadow = W::Number(W::Fill(o, "Shadow", 4.0f, 4.0f, -4.0f, -4.0f), "0", 56,
                                     TextAlignment::MiddleCenter, engine::Color{0.05f, 0.03f, 0.02f, 1.0f});
    shadow.Bold = true;
    engine::Text& text = W::Number(W::Fill(o, "Text"), "0", 56);
    text.Bold = true;
    auto& damage = o.AddComponent<TextDamage>();
    damage.Text = &text;
    damage.Shadow = &shadow;
    o.SetActive(false);
    return damage;
}

// The icon takes 0 to 56 and the text 64 to 260, which fills the width of 260; (70 - 56) / 2 = 7
// centres the icon in the height. The group covers icon and text together, so the two can fade as
// one.
CoinTextObject& MakeRewardNumber(engine::SceneObject& parent, const std::string& name, const std::string& icon,
                                 engine::Color color) {
    engine::SceneObject& o = W::Anchored(parent, name, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {260.0f, 70.0f});
    auto& group = o.AddComponent<engine::CanvasGroup>();
    group.BlocksRaycasts = false;
    auto& iconObject = W::At(o, "Icon", 0.0f, 7.0f, 56.0f, 56.0f);
    W::AddImage(iconObject, icon).RaycastTarget = false;
    auto& textObject = W::At(o, "Text", 64.0f, 0.0f, 196.0f, 70.0f);
    engine::Text& text = W::Number(textObject, "+0", 48, TextAlignment::MiddleLeft, color);
    text.Bold = true;
    auto& coin = o.AddComponent<CoinTextObject>();
    coin.Text = &text;
    coin.Group = &group;
    o.SetActive(false);
    return coin;
}

// Makes a flight of eight coins. The flight and each coin start inactive, so waking the parent
// alone shows nothing: the coins have to be activated as well.
AnimFlyCoins& MakeFly(engine::SceneObject& parent, const std::string& name, const std::string& icon) {
    engine::SceneObject& o = Layer(parent, name);
    auto& fly = o.AddComponent<AnimFlyCoins>();
    for (int i = 0; i < 8; ++i) {
        engine::SceneObject& c = W::At(o, "Coin_" + std::to_string(i), 0.0f, 0.0f, 64.0f, 64.0f);
        W::AddImage(c, icon).RaycastTarget = false;
        c.SetActive(false);
        fly.Coins.push_back(&c);
    }
    o.SetActive(false);
    return fly;
}

// Left active, unlike the numbers and coins above, so hiding it is up to whoever takes it.
engine::SceneObject& MakeSquare(engine::SceneObject& parent) {
    engine::SceneObject& o = W::Anchored(parent, "Square", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {14.0f, 14.0f});
    W::AddImage(o, "particle", engine::Color{1.0f, 0.86f, 0.45f, 1.0f}).RaycastTarget = false;
    return o;
}

void Readouts(engine::SceneObject& canvas, UI& ui) {
    engine::SceneObject& hud = canvas.CreateChild("HUD");
    {
        auto& t = hud.GetTransform();
        // Stretched along the top edge: with both anchors at y 0 and x from 0 to 1, SizeDelta adds
        // no width and sets the height alone.
        t.AnchorMin = {0.0f, 0.0f};
        t.AnchorMax = {1.0f, 0.0f};
        t.Pivot = {0.5f, 0.0f};
        t.SizeDelta = {0.0f, HudBuilder::TopBarHeight};
    }
    W::AddImage(hud, "panel", engine::Color::White(), true).RaycastTarget = false;

    W::AddImage(W::At(hud, "IconGold", 24.0f, 20.0f, 64.0f, 64.0f), "icon_gold").RaycastTarget = false;
    ui.TextMoney = &W::Number(W::At(hud, "TextMoney", 100.0f, 14.0f, 400.0f, 76.0f), "0", 56, TextAlignment::MiddleLeft,
                              KitStyle::GoldColor);
    ui.TextMoney->Bold = true;
    W::AddImage(W::At(hud, "IconGem", 520.0f, 20.0f, 64.0f, 64.0f), "icon_gem").RaycastTarget = false;
    ui.TextMoneyPremium = &W::Number(W::At(hud, "TextMoneyPremium", 596.0f, 14.0f, 300.0f, 76.0f), "0", 56,
                                     TextAlignment::MiddleLeft, KitStyle::GemColor);
    ui.TextMoneyPremium->Bold = true;

    W::AddImage(W::At(hud, "IconDPS", 28.0f, 102.0f, 48.0f, 48.0f), "icon_dps").RaycastTarget = false;
    ui.TextTotalDPS =
        &W::Number(W::At(hud, "TextTotalDPS", 86.0f, 96.0f, 420.0f, 60.0f), "DPS: 0", 36, TextAlignment::MiddleLeft);
    W::AddImage(W::At(hud, "IconTap", 524.0f, 102.0f, 48.0f, 48.0f), "icon_tap").RaycastTarget = false;
    ui.TextTapDPS =
        &W::Number(W::At(hud, "TextTapDPS", 582.0f, 96.0f, 360.0f, 60.0f), "TAP: 0", 36, TextAlignment::MiddleLeft);

    // Level and hit points stand over the top of the mining area, above the column, on a dark plate that keeps
    // them readable over the figures and rock behind.
    engine::SceneObject& plate = W::At(hud, "LevelPlate", 170.0f, 182.0f, 740.0f, 160.0f);
    // The plate spans 170 to 910 across, centred on 540 like the reward numbers, and 182 to 342
    // down, which takes in the level text at 186 to 266 and the bar at 276 to 332.
    W::AddImage(plate, "", engine::Color{0.05f, 0.03f, 0.02f, 0.5f}).RaycastTarget = false;
    engine::SceneObject& level = W::At(hud, "TextLevel", 240.0f, 186.0f, 600.0f, 80.0f);
    ui.TextLevel = &W::Number(level, "Level 1", 60, TextAlignment::MiddleCenter);
    ui.TextLevel->Bold = true;
    engine::SceneObject& barBack = W::At(hud, "HPBarBack", 190.0f, 276.0f, 700.0f, 56.0f);
    W::AddImage(barBack, "bar_back", engine::Color::White(), true).RaycastTarget = false;
    // Inset by 6 on each side of its back: 190 + 6 = 196 and 700 - 12 = 688. The Filled type lets
    // the image show a share of the hit points without its object being resized. TextHP is made
    // last, to stand over both.
    engine::SceneObject& bar = W::At(hud, "HPBar", 196.0f, 282.0f, 688.0f, 44.0f);
    ui.HPBar = &W::AddImage(bar, "bar_fill");
    ui.HPBar->Type = engine::ImageType::Filled;
    ui.HPBar->Method = engine::FillMethod::Horizontal;
    ui.HPBar->RaycastTarget = false;
    ui.TextHP = &W::Number(W::At(hud, "TextHP", 190.0f, 276.0f, 700.0f, 56.0f), "0/0", 32, TextAlignment::MiddleCenter);
    ui.TextHP->Bold = true;

    // Side buttons and marks of features that come and go.
    engine::SceneObject& daily = W::At(hud, "ButtonDailyBonus", 24.0f, 370.0f, 120.0f, 120.0f);
    W::AddButton(daily, "button_green");
    W::AddImage(W::Fill(daily, "Icon", 16.0f, 16.0f, 16.0f, 16.0f), "icon_daily").RaycastTarget = false;
    daily.SetActive(false);
    // UI gets the whole object and not just its Button, since being shown or hidden is a state of
    // the object.
    ui.ButtonDailyBonus = &daily;
    // The buttons on the right mirror the daily one: 936 + 120 leaves 24 to the edge at 1080. The
    // second is 16 below the first, 370 + 120 + 16 = 506.
    engine::SceneObject& gift = W::At(hud, "ObjButtonGift", 936.0f, 370.0f, 120.0f, 120.0f);
    W::AddButton(gift, "button");
    W::AddImage(W::Fill(gift, "Icon", 16.0f, 16.0f, 16.0f, 16.0f), "icon_gift").RaycastTarget = false;
    gift.SetActive(false);
    ui.ObjButtonGift = &gift;
    engine::SceneObject& giftGems = W::At(hud, "ObjButtonGiftGems", 936.0f, 506.0f, 120.0f, 120.0f);
    W::AddButton(giftGems, "button");
    W::AddImage(W::Fill(giftGems, "Icon", 16.0f, 16.0f, 16.0f, 16.0f), "icon_gem").RaycastTarget = false;
    giftGems.SetActive(false);
    ui.ObjButtonGiftGems = &giftGems;

    // Found by the path HUD/ButtonSettings when the bottom bar is built, so renaming this object
    // or its parent leaves the settings panel without its entry in the panel switcher.
    engine::SceneObject& settings = W::At(hud, "ButtonSettings", 956.0f, 30.0f, 104.0f, 104.0f);
    W::AddButton(settings, "button");
    W::AddImage(W::Fill(settings, "Icon", 18.0f, 18.0f, 18.0f, 18.0f), "icon_settings").RaycastTarget = false;
}

void Effects(engine::SceneObject& canvas, UI& ui) {
    engine::SceneObject& effects = Layer(canvas, "Effects");
    // Effects never catch a press meant for the mine under them.
    effects.AddComponent<engine::CanvasGroup>().BlocksRaycasts = false;

    engine::SceneObject& damage = Layer(effects, "TextsDamage");
    damage.AddComponent<TextDamageRise>();
    for (int i = 0; i < HudBuilder::DamageNumbers; ++i) {
        ui.TextsDamage.push_back(&MakeDamageNumber(damage, i));
    }

    // A point without size, so the offsets of the reward numbers count from the centre of the
    // active block.
    engine::SceneObject& lootObject = W::At(effects, "LootManager", LootX, LootY, 0.0f, 0.0f);
    auto& loot = lootObject.AddComponent<LootManager>();
    for (int i = 0; i < HudBuilder::RewardNumbers; ++i) {
        loot.CoinTexts.push_back(
            &MakeRewardNumber(lootObject, "CoinText_" + std::to_string(i), "icon_gold", KitStyle::GoldColor));
    }
    for (int i = 0; i < 3; ++i) {
        loot.ArchaeologyTexts.push_back(&MakeRewardNumber(lootObject, "ArchaeologyText_" + std::to_string(i),
                                                          "icon_fragment", KitStyle::TextColor));
        loot.NewYearCandyTexts.push_back(
            &MakeRewardNumber(lootObject, "NewYearCandyText_" + std::to_string(i), "icon_gift", KitStyle::TextColor));
    }
    // The factories use the same maker as the prepared numbers, so a copy made later looks the
    // same. They capture nothing and take the parent as an argument, so they stay valid after this
    // function returns.
    loot.CoinTextTemplate = [](engine::SceneObject& parent) -> CoinTextObject& {
        return MakeRewardNumber(parent, "CoinText", "icon_gold", KitStyle::GoldColor);
    };
    loot.ArchaeologyTextTemplate = [](engine::SceneObject& parent) -> CoinTextObject& {
        return MakeRewardNumber(parent, "ArchaeologyText", "icon_fragment", KitStyle::TextColor);
    };
    loot.NewYearCandyTextTemplate = [](engine::SceneObject& parent) -> CoinTextObject& {
        return MakeRewardNumber(parent, "NewYearCandyText", "icon_gift", KitStyle::TextColor);
    };

    engine::SceneObject& flyObject = Layer(effects, "AnimationsFlyResourcesManager");
    auto& fly = flyObject.AddComponent<AnimationsFlyResourcesManager>();
    // Points at the list and factory fields of the manager, so one loop can fill all four kinds.
    // Each kind gets two flights, such as FlyCoins_0 and FlyCoins_1.
    struct Kind {
        const char* Name;
        const char* Icon;
        std::vector<AnimFlyCoins*>* List;
        AnimationsFlyResourcesManager::Factory* Template;
    };
    const Kind kinds[] = {{"FlyCoins", "coin", &fly.Coins, &fly.CoinsTemplate},
                          {"FlyGems", "icon_gem", &fly.Gems, &fly.GemsTemplate},
                          {"FlyPrestige", "icon_fragment", &fly.Prestige, &fly.PrestigeTemplate},
                          {"FlyWeaponFragments", "icon_weapons", &fly.WeaponFragments, &fly.WeaponFragmentsTemplate}};
    for (const Kind& k : kinds) {
        for (int i = 0; i < 2; ++i) {
            k.List->push_back(&MakeFly(flyObject, std::string(k.Name) + "_" + std::to_string(i), k.Icon));
        }
        // Copied into strings for the lambda to capture by value: `k` and `kinds` are gone once
        // this function returns, while the manager keeps the factory.
        const std::string name = k.Name;
        const std::string icon = k.Icon;
        *k.Template = [name, icon](engine::SceneObject& parent) -> AnimFlyCoins& {
            return MakeFly(parent, name, icon);
        };
    }

    engine::SceneObject& particlesObject = Layer(effects, "ParticlesManager");
    auto& particles = particlesObject.AddComponent<ParticlesManager>();
    const char* names[] = {"ParticleLevelUp", "ParticleAppear", "ParticleNewYearCandy"};
    // Matched to `names` by position: k = 1 puts ParticleAppear_0 to ParticleAppear_2 into
    // ParticlesAppear. A new kind needs an entry in both arrays and a higher bound on the outer
    // loop.
    std::vector<engine::SceneObject*>* lists[] = {&particles.ParticlesLevelUp, &particles.ParticlesAppear,
                                                  &particles.ParticlesNewYearCandy};
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& burst = W::Anchored(particlesObject, std::string(names[k]) + "_" + std::to_string(i),
                                                     {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 160.0f});
            W::AddImage(burst, "particle", engine::Color{1.0f, 0.9f, 0.5f, 0.8f}).RaycastTarget = false;
            burst.AddComponent<ObjRotate>().RotateSpeed = 180.0f;
            burst.SetActive(false);
            lists[k]->push_back(&burst);
        }
    }

    engine::SceneObject& poolObject = Layer(effects, "ParticlesPool");
    auto& pool = poolObject.AddComponent<ParticlesPool>();
    // The factory has to be registered before Add below asks for 40 squares by this name.
    pool.Resources["ParticleSquare"] = [](engine::SceneObject& parent) -> engine::SceneObject& {
        return MakeSquare(parent);
    };
    pool.Add("ParticleSquare", 40);

    // One emitter over the active block, burst when a block breaks.
    engine::SceneObject& emitterObject = W::At(effects, "ParticlesEmitter", LootX, LootY, 0.0f, 0.0f);
    auto& emitter = emitterObject.AddComponent<ParticlesEmitter>();
    emitter.Pool = &pool;
    emitter.Setup(MineLayout::BlockSize, MineLayout::BlockSize);
    emitter.MoveSpeed = 320.0f;
    ui.BlockBurst = &emitter;
}

} // namespace

// The HUD is created before the effects, so damage and reward numbers are drawn over the readouts.
void HudBuilder::Build(engine::SceneObject& canvas) {
    engine::SceneObject& uiObject = canvas.CreateChild("UI");
    UI& ui = uiObject.AddComponent<UI>();
    Readouts(canvas, ui);
    Effects(canvas, ui);
}
