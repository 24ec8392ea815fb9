#pragma once

// The game's short sounds, one for each moment the player should hear.
enum class SoundEffect { Tap, Crit, BlockBroken, Purchase, Boss };

inline constexpr int SoundEffectCount = 5;
