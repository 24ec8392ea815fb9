/*
 * Builds a SimOptions in one pass over the arguments: each is matched against the known options,
 * and its value is checked before it is stored. The first bad argument ends the pass with a
 * message in `error`. Options read before it have already been written to `out`, so `out` counts
 * only when Parse returns true. A repeated option replaces the earlier value, and --days and
 * --minutes share one field, so the later of them wins.
 */
#include "sim/SimOptions.h"

#include <charconv>

namespace {

// from_chars accepts no leading space or sign here and reports overflow through `ec`. The end
// check refuses trailing text: "12x" reads 12 but stops before the x. `value` may be changed even
// then, so use it only after true.
bool ParseWhole(const std::string& text, std::uint64_t& value) {
    if (text.empty()) {
        return false;
    }
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

const char* SimOptions::Usage() {
    return "usage: deepdig-sim [--strategy idle|greedy|prestiger] [--days D | --minutes M] [--seeds N[,N...]]\n"
           "                   [--out DIR] [--jobs J] [--quiet]\n"
           "Plays the real Level scene at 1/60 s frames and writes, per seed, STRATEGY-seedN.csv (one row a\n"
           "simulated minute) and STRATEGY-seedN.summary into DIR. --jobs runs that many seeds at once, each in a\n"
           "process of its own.\n";
}

bool SimOptions::Parse(const std::vector<std::string>& args, SimOptions& out, std::string& error) {
    constexpr std::uint64_t MaxDays = 3660; // ten years of simulated play is plenty
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the value, so the outer loop does not read it again as an option.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        std::uint64_t n = 0;
        if (a == "--quiet") {
            out.Progress = false;
        } else if (a == "--strategy") {
            if (!value(v)) {
                return false;
            }
            if (v != "idle" && v != "greedy" && v != "prestiger") {
                error = "unknown strategy " + v + " (idle, greedy or prestiger)";
                return false;
            }
            out.Strategy = v;
        } else if (a == "--days" || a == "--minutes") {
            if (!value(v)) {
                return false;
            }
            // The limit is in the option's own unit, 3660 days or 3660 * 24 * 60 = 5270400
            // minutes, so both allow the same span.
            const std::uint64_t limit = a == "--days" ? MaxDays : MaxDays * 24 * 60;
            if (!ParseWhole(v, n) || n == 0 || n > limit) {
                error = a + " takes a whole number from 1 to " + std::to_string(limit);
                return false;
            }
            out.Minutes = static_cast<std::int64_t>(a == "--days" ? n * 24 * 60 : n);
        } else if (a == "--seeds") {
            if (!value(v)) {
                return false;
            }
            // The list replaces the default seed instead of adding to it.
            out.Seeds.clear();
            std::size_t start = 0;
            // With `<=`, a trailing comma still gets its turn: "3," leaves start == size and an
            // empty part, which ParseWhole refuses.
            while (start <= v.size()) {
                std::size_t comma = v.find(',', start);
                std::string part = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                if (!ParseWhole(part, n)) {
                    error = "--seeds takes whole numbers separated by commas";
                    return false;
                }
                out.Seeds.push_back(n);
                if (comma == std::string::npos) {
                    break;
                }
                start = comma + 1;
            }
        } else if (a == "--out") {
            // Replaces the message set by value(), so a missing folder and an empty one read the
            // same.
            if (!value(v) || v.empty()) {
                error = "--out needs a folder";
                return false;
            }
            out.OutputDir = v;
        } else if (a == "--jobs") {
            if (!value(v)) {
                return false;
            }
            if (!ParseWhole(v, n) || n == 0 || n > 64) {
                error = "--jobs takes a whole number from 1 to 64";
                return false;
            }
            out.Jobs = static_cast<int>(n);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}
