#pragma once

// Where one hero-skill slot stands for its hero: already bought, on sale now, or locked, either by the hero's level
// or because the slot before it is not bought yet.
enum class SkillSlotState { Bought, Buyable, LockedByLevel, LockedByPreviousSkill };
