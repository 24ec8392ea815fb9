#pragma once

// Rarity of a weapon, from the commonest to the rarest. Stored by member name where the record holds it.
enum class Quality { Common = 0, Good = 1, Rare = 2, Epic = 3, Legendary = 4 };
