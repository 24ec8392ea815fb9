#!/usr/bin/env bash
# Renders the main screen, the hero list and the settings at every screen shape the layouts are made for: the
# reference phone, a 3:4 tablet, a small phone and a tall 9:19.5 phone.
#   scripts/screen-shapes.sh [OUT_DIR]     (default docs/screenshots; the game must be built:
#                                           cmake --build --preset default)
# The player is given gold through a developer promo code set in a throwaway copy of the settings, so that a few
# heroes are hired and the hero list shows its buy-mode selector. pngquant, when installed, keeps the files small.
set -euo pipefail
cd "$(dirname "$0")/.."

OUT=$(realpath -m "${1:-docs/screenshots}")
GAME=build/default/src/app/deepdig
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

sed -e 's/^dev_gold = ""/dev_gold = "shotgold"/' config/deepdig.toml >"$WORK/shots.toml"

for SIZE in 540x960 768x1024 360x640 1080x2340; do
    shot() { echo "frames 10"; echo "screenshot $OUT/shape-$1-$SIZE.png"; }
    {
        echo "seed 7"
        echo "now 2026-03-02T12:00:00"
        echo "tutorial done"
        echo "launch"
        echo "wait 1"
        echo "press HUD/ButtonSettings"
        echo "frames 5"
        for _ in $(seq 10); do echo "press ButtonShowPromoCode"; done
        echo "frames 5"
        echo "type PanelPromoCode/Input shotgold5000"
        echo "press ButtonSubmitCode"
        echo "press PanelPromoCode/ButtonClose"
        echo "press PanelSettings/ButtonClose"
        echo "press BottomBar/ButtonUpgrades"
        for hero in 2 2 3 1 1 4; do echo "press Apgreid_$hero/ButtonUpgrade"; done
        echo "press BottomBar/ButtonUpgrades"
        echo "wait 3"
        shot main
        echo "press BottomBar/ButtonUpgrades"
        shot heroes
        echo "press HUD/ButtonSettings"
        shot settings
        echo "quit"
    } >"$WORK/$SIZE.txt"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 "$GAME" --config "$WORK/shots.toml" --headless \
        --window "$SIZE" --data-dir "$WORK/data-$SIZE" --script "$WORK/$SIZE.txt" >/dev/null
done
if command -v pngquant >/dev/null; then
    pngquant --force --skip-if-larger --ext .png --quality 70-95 "$OUT"/shape-{main,heroes,settings}-*.png || true
fi
echo "pictures in $OUT"
