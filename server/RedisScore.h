#pragma once

#include <cstdint>

// How a player's rank is packed into one sorted-set score.
//
// A sorted-set score is a double, exact for whole numbers below 2^53. Scores fill 31 bits (1 .. 2^31-1), which
// leaves 22 bits for the tie-break:
//
//     encoded = score * 2^22 + (2^22 - ordinal)
//
// where ordinal is 1 for the first device to reach this score, 2 for the second, and so on (a counter per
// score). An earlier reach gives a larger encoded value, so ZREVRANGE / ZREVRANK order best first and earlier
// first. The largest value, (2^31-1) * 2^22 + 2^22 - 1 = 2^53 - 1, is still exact.
//
// Past 2^22 (4,194,304) reaches of one same score the ordinal stays at 2^22; those late devices then tie
// exactly and Redis orders them among themselves by device id.
class RedisScore {
public:
    static constexpr int TieBits = 22;
    static constexpr std::int64_t TieRange = std::int64_t{1} << TieBits;

    static double Encode(std::int32_t score, std::int64_t ordinal);
    static std::int32_t Decode(double encoded);
};
