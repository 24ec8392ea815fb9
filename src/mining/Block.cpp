/*
 * Holds one block's hit points and keeps its look and crack overlays in step. Damage and refills
 * end in HitPointsChanged, which wakes the updates; Update then redraws the cracks and drops out
 * again unless this is the active block. At zero the block is handed to the mining loop, which may
 * refill it before DoDamage returns.
 */
#include "mining/Block.h"

#include <bit>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/random/Random.h"
#include "mining/Game.h"
#include "mining/GameSettings.h"

void Block::Update() {
    SetDamage();
    if (!Game || Game->ActiveBlock != this) {
        PauseUpdates();
    }
}

void Block::HitPointsChanged() {
    if (WakeUpdates()) {
        SetDamage();
    }
}

void Block::DoDamage(double damage) {
    HP -= damage;
    // NaN damage (from an infinite DPS meeting a zero) must not leave the block unbreakable.
    if (!(HP > 0.0)) {
        HP = 0.0;
    }
    // While the mining loop's delay runs, BlockDestoy returns at once and the block stays at 0; a
    // later hit asks again.
    if (HP <= 0.0 && Game) {
        Game->BlockDestoy(*this);
    }
    HitPointsChanged();
}

void Block::Setup() {
    if (Game) {
        MaxHP = Game->CurrentBlockMaxHp();
    }
    HP = MaxHP;
    HitPointsChanged();
}

void Block::ReSetup() {
    if (Game) {
        MaxHP = Game->CurrentBlockMaxHp();
    }
    // With 80 of 100 left, a new maximum of 60 lowers HP to 60, while 200 leaves it at 80.
    if (HP > MaxHP) {
        HP = MaxHP;
    }
    HitPointsChanged();
}

void Block::SetLevel(std::int32_t level) {
    Level = level;
    const bool boss = GameSettings::IsBossLevel(level);
    if (ObjTypePrimal) {
        ObjTypePrimal->SetActive(boss);
    }
    if (boss) {
        for (auto* look : Types) {
            if (look) {
                look->SetActive(false);
            }
        }
    } else {
        SetType();
    }
}

void Block::SetType() {
    if (Types.empty()) {
        return;
    }
    // Looks are decoration: they draw from the cosmetic stream so they never shift a game result.
    auto& rnd = GetWorld().GetRandom().Cosmetic;
    const int chosen = rnd.Range(0, static_cast<int>(Types.size()));
    for (int i = 0; i < static_cast<int>(Types.size()); ++i) {
        if (Types[i]) {
            Types[i]->SetActive(i == chosen);
        }
    }
}

std::uint16_t Block::CrackMaskFor(double f) {
    std::uint16_t mask = 0;
    // The lightest stage starts at the single-precision 0.9, a hair below the 0.9 the next stage ends at.
    if (f >= static_cast<double>(0.9f) && f < 0.95) {
        mask |= 1u;
    }
    // Stage k covers a tenth of the range: 0.85 lies between 0.8 and 0.9 and sets bit 1. From 0.95
    // up no bit is set.
    for (int k = 1; k <= 8; ++k) {
        if (0.9 - 0.1 * k <= f && f < 1.0 - 0.1 * k) {
            mask |= static_cast<std::uint16_t>(1u << k);
        }
    }
    if (f < 0.1) {
        mask |= static_cast<std::uint16_t>(1u << 9);
    }
    return mask;
}

void Block::SetDamage() {
    const double f = MaxHP > 0.0 ? HP / MaxHP : 0.0;
    // Comparing bits lets a NaN share, from infinity over infinity, match itself and stop here.
    if (fractionShown && std::bit_cast<std::uint64_t>(f) == std::bit_cast<std::uint64_t>(shownFraction)) {
        return;
    }
    fractionShown = true;
    shownFraction = f;
    const std::uint16_t mask = CrackMaskFor(f);
    // The initial 0xFFFF has bits above stage 9, so the first mask always differs and the overlays
    // get written.
    if (mask == shownCracks) {
        return;
    }
    shownCracks = mask;
    for (int k = 0; k < CrackStages; ++k) {
        if (Damage[k]) {
            Damage[k]->SetActive((mask >> k) & 1u);
        }
    }
}
