#include "common/BigNumberFormat.h"

#include <cmath>
#include <cstdint>

#include "common/NotationState.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/text/Culture.h"
#include "engine/text/NumberFormat.h"

namespace {

constexpr int MultiplierCount = 213;

} // namespace

// Every number on screen asks for it, so the culture is kept with the notation and rebuilt only when the
// device's culture name changes.
const engine::Culture& BigNumberFormat::DeviceCulture() {
    static const engine::Culture invariant = engine::Culture::Invariant();
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        return invariant;
    }
    NotationState& state = world->State<NotationState>();
    std::string name = world->GetPlatform().CultureName();
    if (name != state.CultureName) {
        state.Culture = engine::Culture::FromName(name);
        state.CultureName = std::move(name);
    }
    return state.Culture;
}

namespace {

// The integer part, truncated towards zero, in plain decimal digits. Only a negative value can get here with
// more than 19 digits; it is written out in full rather than overflowing.
std::string IntegerPart(double value) {
    double whole = std::trunc(value);
    if (whole > -9.2e18 && whole < 9.2e18) {
        return std::to_string(static_cast<std::int64_t>(whole));
    }
    return engine::FormatFixed(whole, 0);
}

// Values below 1000 (and non-numbers) read the same in both notations.
bool FormatSmall(double value, std::string& text) {
    if (std::isnan(value)) {
        text = "NaN";
        return true;
    }
    if (value < 1000) {
        text = std::isinf(value) ? engine::FormatFixed(value, 0) : IntegerPart(value);
        return true;
    }
    if (std::isinf(value)) {
        text = engine::FormatFixed(value, 0);
        return true;
    }
    return false;
}

} // namespace

const std::vector<std::string>& BigNumberFormat::Multipliers() {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> names{"", "K", "M", "B", "T"};
        names.reserve(MultiplierCount);
        for (char first = 'a'; first <= 'h'; ++first) {
            for (char second = 'a'; second <= 'z'; ++second) {
                names.push_back(std::string{first, second});
            }
        }
        return names;
    }();
    return table;
}

std::string BigNumberFormat::FormatNumber(double value, Notation /*notation*/) {
    return CurrentNotation() == Notation::Scientific ? FormatNumberScientific(value) : FormatNumberSimple(value);
}

std::string BigNumberFormat::FormatNumberSimple(double value) {
    std::string text;
    if (FormatSmall(value, text)) {
        return text;
    }
    double exponent = std::floor(std::floor(std::log10(value)) / 3) * 3;
    const std::vector<std::string>& multipliers = Multipliers();
    // A finite double stops at "dt" (10^306); the clamp only guards the table.
    auto index = static_cast<std::size_t>(std::fmin(exponent / 3, static_cast<double>(multipliers.size() - 1)));
    double mantissa = value / std::pow(10.0, exponent);
    return engine::FormatFixed(mantissa, 2, DeviceCulture()) + multipliers[index];
}

std::string BigNumberFormat::FormatNumberScientific(double value) {
    std::string text;
    if (FormatSmall(value, text)) {
        return text;
    }
    if (value < 1'000'000) {
        return FormatNumberSimple(value);
    }
    double exponent = std::floor(std::log10(std::fabs(value)));
    double mantissa = value / std::pow(10.0, exponent);
    return engine::FormatFixed(mantissa, 2, DeviceCulture()) + "e" + std::to_string(static_cast<int>(exponent));
}

BigNumberFormat::Notation BigNumberFormat::CurrentNotation() {
    engine::World* world = engine::World::CurrentOrNull();
    return world != nullptr ? world->State<NotationState>().Current : Notation::Simple;
}

void BigNumberFormat::SetCurrentNotation(Notation notation) {
    engine::World::Current().State<NotationState>().Current = notation;
}
