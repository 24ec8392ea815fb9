#!/usr/bin/env bash
# Renders the main screens in Japanese and Korean, to check that the texts fit their buttons.
#   scripts/language-screenshots.sh OUT_DIR      (the game must be built: cmake --build --preset default)
# The player is given gold, gems and prestige points through developer promo codes set in a throwaway copy of
# the settings, so every panel of the bottom bar can be opened.
set -euo pipefail
cd "$(dirname "$0")/.."

OUT=$(realpath -m "${1:?give the folder for the pictures}")
GAME=build/default/src/app/deepdig
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

sed -e 's/^dev_gold = ""/dev_gold = "shotgold"/' -e 's/^dev_gems = ""/dev_gems = "shotgems"/' \
    -e 's/^dev_prestige_points = ""/dev_prestige_points = "shotpoints"/' config/deepdig.toml >"$WORK/shots.toml"

# The promo panel opens after ten presses of its button.
promo() {
    echo "press HUD/ButtonSettings"
    echo "frames 5"
    for _ in $(seq 10); do echo "press ButtonShowPromoCode"; done
    echo "frames 5"
    for code in shotgold1e40 shotgems5000 shotpoints500; do
        echo "type PanelPromoCode/Input $code"
        echo "press ButtonSubmitCode"
    done
    echo "press PanelPromoCode/ButtonClose"
    echo "press PanelSettings/ButtonClose"
}

for LANG_NAME in Japanese Korean; do
    shot() { echo "frames 10"; echo "screenshot $OUT/$LANG_NAME-$1.png"; }
    {
        echo "tutorial done"
        echo "lang $LANG_NAME"
        echo "launch"
        echo "wait 2"
        promo
        echo "wait 3"
        shot main
        echo "press ButtonUpgrades"
        echo "press Apgreid_2/ButtonUpgrade"
        echo "frames 60"
        echo "press ObjUpgradesMultiplier/ButtonXMax"
        for hero in 1 2 3; do echo "press Apgreid_$hero/ButtonUpgrade"; done
        shot heroes
        echo "press Apgreid_1/ButtonSkills"
        echo "frames 5"
        echo "press UIPanelHeroSkillItem_1/ButtonBuy"
        echo "frames 5"
        echo "press UIPanelHeroSkillItem_2/ButtonBuy"
        shot hero-skills
        echo "press UIPanelHeroSkills/ButtonClose"
        echo "frames 70"
        echo "press BottomBar/ButtonSkills"
        echo "frames 10"
        echo "press UIActiveSkillItem_1/ButtonActivate"
        echo "frames 20"
        shot skills
        echo "press BottomBar/ButtonBoosters"
        shot boosters
        echo "press BottomBar/ButtonShop"
        shot shop
        echo "press BottomBar/ButtonGemsUsage"
        shot gems
        echo "press BottomBar/ButtonAchievements"
        shot achievements
        echo "press HUD/ButtonSettings"
        shot settings
        echo "press PanelSettings/ButtonClose"
        # The daily bonus shows from level 36: more heroes dig there.
        echo "press BottomBar/ButtonUpgrades"
        for hero in 4 5 6; do echo "press Apgreid_$hero/ButtonUpgrade"; done
        echo "press BottomBar/ButtonUpgrades"
        echo "wait 40"
        echo "press ButtonDailyBonus"
        shot daily-bonus
        # Evacuation opens past level 50 and the weapons past 37: the later heroes dig there.
        echo "press BottomBar/ButtonUpgrades"
        for hero in 14 13 12 11 10 9 8 7; do echo "press Apgreid_$hero/ButtonUpgrade"; done
        echo "press BottomBar/ButtonUpgrades"
        echo "wait 40"
        echo "press BottomBar/ButtonDoPrestige"
        shot evacuation
        echo "press BottomBar/ButtonPrestigeUpgrades"
        shot archaeologists
        echo "press ButtonHire"
        echo "frames 5"
        echo "press Ancient_0/ButtonSelect"
        shot archaeologist-hire
        echo "press PanelHireArchaeologists/Body/ButtonPurchase"
        echo "frames 5"
        shot archaeologists-hired
        echo "press PanelPrestigeUpgrades/ButtonClose"
        # With no weapon yet the weapons button opens the portal.
        echo "press BottomBar/ButtonWeapons"
        shot portal
        echo "press ButtonPortalX1"
        echo "wait 2"
        shot portal-draw
        echo "press ButtonCardsContinue"
        echo "frames 5"
        echo "press ButtonShowWeapons"
        shot weapons
        echo "press BottomBar/ButtonSkins"
        shot skins
        echo "press ButtonPickaxes"
        shot pickaxes
        echo "press BottomBar/ButtonMercenaries"
        shot mercenaries
        echo "press PanelMercenaries/Body/ButtonBuyMercenaryFree"
        shot mercenary-hire
        # The hiring draw does not settle in a screenshot run, so the dialog is the last picture.
        echo "quit"
    } >"$WORK/$LANG_NAME.txt"
    SDL_VIDEODRIVER=offscreen timeout 180 "$GAME" --config "$WORK/shots.toml" --data-dir "$WORK/data-$LANG_NAME" \
        --script "$WORK/$LANG_NAME.txt"
done
echo "pictures in $OUT"
