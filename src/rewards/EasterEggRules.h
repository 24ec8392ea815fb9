#pragma once

#include <cstdint>

// What a tapped Easter egg pays: a roll of 0 to 99 picks gold (below 50), an egg (50 to 79) or a gem (80 on).
class EasterEggRules {
public:
    enum class Prize { Gold, Egg, Gem };

    static Prize PrizeOf(int roll);
    // Ten blocks' gold of the level's bracket of five, or one block's on the boss levels.
    static double GoldPrize(std::int32_t level);
    // Grants a prize at the current level; returns the gold paid (0 for the others). Gold goes straight to the
    // balance, not through the mining loop's credit. A gem goes to the balance as well as to the earned counter,
    // so the gem the player sees is a gem the player has.
    static double Grant(Prize prize);
};
