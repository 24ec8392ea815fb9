#!/usr/bin/env bash
# Plays a new record to its first evacuation, hires an archaeologist who changes how a run starts and levels it,
# evacuates again to show the new start on the HUD, then quits, starts the game again and checks that everything
# is still there.
#   scripts/evacuation-demo.sh [OUT_DIR] [WxH]
# Screenshots of the evacuation panel, the hiring panel, the archaeologist list and the next run go to OUT_DIR
# (default /tmp/deepdig-evacuation); the window is 540x960 unless WxH says otherwise. Needs a built game.
set -euo pipefail
cd "$(dirname "$0")/.."

OUT="${1:-/tmp/deepdig-evacuation}"
WINDOW="${2:-540x960}"
GAME=build/default/src/app/deepdig
# The archaeologists whose effect the HUD shows at the start of a run: the starting zone and the starting gold.
WANTED='Lorkket, the Silver Champion|Ironspleen, the Golden Conjurer'
MAX_REROLLS=30
mkdir -p "$OUT"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

play() {
    rm -rf "$WORK/data"
    mkdir -p "$WORK/data"
    SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" "$GAME" --data-dir "$WORK/data" --window "$WINDOW" \
        --script "$WORK/script.txt"
}

# Developer gold bought in several helpings, each spent in the max mode on the best hero it pays for.
run_to_evacuation() {
    echo "press HUD/ButtonSettings"
    for _ in $(seq 30); do echo "press ButtonCounter"; done
    echo "press ButtonCheat"
    echo "press PanelSettings/ButtonClose"
    echo "press BottomBar/ButtonUpgrades"
    echo "wait 0.3"
    echo "press Apgreid_2/ButtonUpgrade"
    echo "wait 0.3"
    echo "press ButtonXMax"
    echo "press PanelUpgrades/ButtonClose"
    for hero in 14 13 12 11 10 9 8 1; do
        echo "press HUD/ButtonSettings"
        for _ in 1 2 3 4 5; do echo "press ButtonCheat"; done
        echo "press PanelSettings/ButtonClose"
        echo "press BottomBar/ButtonUpgrades"
        echo "wait 0.3"
        echo "press Apgreid_$hero/ButtonUpgrade"
        echo "press PanelUpgrades/ButtonClose"
    done
    # About 75 s of digging reaches level 225 and its twentieth fragment.
    echo "wait 75"
}

# Up to the hiring panel, then `rerolls` free rerolls, each offer selected and named.
first_part() {
    local rerolls="$1"
    echo "tutorial done"
    echo "seed 7"
    echo "launch"
    echo "wait 2"
    run_to_evacuation
    echo "state LevelValue CurrentRunPrestigePoints"
    echo "press BottomBar/ButtonDoPrestige"
    echo "wait 0.3"
    echo "print PanelPrestige/Body/ButtonPrestige"
    echo "screenshot $OUT/evacuation-panel.png"
    echo "press PanelPrestige/Body/ButtonPrestige"
    echo "wait 1"
    echo "state LevelValue MoneyValue PrestigePointsValue DonePrestige"
    echo "press BottomBar/ButtonPrestigeUpgrades"
    echo "press ButtonHire"
    for offer in 0 1 2; do
        echo "press Ancient_$offer/ButtonSelect"
        echo "print ObjAncientInfo/TextName"
    done
    for _ in $(seq "$rerolls"); do
        echo "press PanelHireArchaeologists/Body/ButtonRerollAds"
        for offer in 0 1 2; do
            echo "press Ancient_$offer/ButtonSelect"
            echo "print ObjAncientInfo/TextName"
        done
    done
}

# The offers are drawn from the seeded stream, so a first pass finds which draw brings a wanted archaeologist and
# the second pass plays the same commands up to it. Selecting and naming an offer draws nothing.
first_part "$MAX_REROLLS" >"$WORK/script.txt"
echo "quit" >>"$WORK/script.txt"
found="$(play | grep -E '^ObjAncientInfo/TextName = ' | grep -nE "$WANTED" | head -n 1 | cut -d: -f1 || true)"
if [ -z "$found" ]; then
    echo "no wanted archaeologist in $MAX_REROLLS rerolls" >&2
    exit 1
fi
REROLLS=$(((found - 1) / 3))
OFFER=$(((found - 1) % 3))

{
    first_part "$REROLLS"
    echo "press Ancient_$OFFER/ButtonSelect"
    echo "print ObjAncientInfo/TextName"
    echo "screenshot $OUT/hire-panel.png"
    echo "press PanelHireArchaeologists/Body/ButtonPurchase"
    echo "wait 0.2"
    # Three levels more for 2 + 4 + 6 fragments: level 4, a start on level 5 or with 4000 gold.
    echo "press ButtonPrestigeX1"
    for _ in 1 2 3; do echo "press ApgreidPrestige_0/ObjNotMaxLevel/ButtonUpgrade"; done
    echo "wait 0.2"
    echo "print ApgreidPrestige_0/TextLevel"
    echo "print ApgreidPrestige_0/TextDescription"
    echo "screenshot $OUT/archaeologists-panel.png"
    echo "press PanelPrestigeUpgrades/ButtonClose"
    echo "state UpgradesPrestige PrestigePointsValue PrestigePointsSpentValue"

    # The next run, and how it starts.
    run_to_evacuation
    echo "press BottomBar/ButtonDoPrestige"
    echo "wait 0.3"
    echo "press PanelPrestige/Body/ButtonPrestige"
    echo "frames 2"
    echo "print HUD/TextLevel"
    echo "print HUD/TextMoney"
    echo "screenshot $OUT/next-run.png"
    echo "quit"

    # Started again: the archaeologist, the points and the evacuated run are all still there.
    echo "launch"
    echo "wait 1"
    echo "state UpgradesPrestige PrestigePointsValue DonePrestige LevelValue"
    echo "press BottomBar/ButtonPrestigeUpgrades"
    echo "wait 0.2"
    echo "print ApgreidPrestige_0/TextName"
    echo "print ApgreidPrestige_0/TextLevel"
    echo "quit"
} >"$WORK/script.txt"
play
