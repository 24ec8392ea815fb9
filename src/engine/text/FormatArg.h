/*
 * Wraps a value of one of several types so that a format call can take a mixed argument list. The
 * implicit constructors record the type in `kind` and store the value in a union or, for texts, in
 * a view; the formatter reads `kind` first and then calls the matching accessor.
 */
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// One argument of a composite format, held by value (texts by view: they must outlive the Format call).
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Double, Float, Bool, Char, Text };

    FormatArg(bool value) : kind(Kind::Bool), boolValue(value) {}
    FormatArg(char value) : kind(Kind::Char), charValue(value) {}
    // Excludes bool and char so that they print as words and characters, not numbers. The width is
    // noted before the value is widened to 64 bits: a short gives 16.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
        : bits(static_cast<int>(sizeof(T) * 8)) {
        if constexpr (std::is_signed_v<T>) {
            kind = Kind::Signed;
            signedValue = value;
        } else {
            kind = Kind::Unsigned;
            unsignedValue = value;
        }
    }
    // An enum prints as its underlying value and also takes over that type's width.
    template <class T>
    requires std::is_enum_v<T> FormatArg(T value) : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}
    FormatArg(double value) : kind(Kind::Double), doubleValue(value) {}
    FormatArg(float value) : kind(Kind::Float), floatValue(value) {}
    // A null pointer becomes empty text, since building a view from null is undefined.
    FormatArg(const char* value) : kind(Kind::Text), text(value != nullptr ? value : "") {}
    FormatArg(std::string_view value) : kind(Kind::Text), text(value) {}
    FormatArg(const std::string& value) : kind(Kind::Text), text(value) {}

    Kind GetKind() const { return kind; }
    std::int64_t Signed() const { return signedValue; }
    std::uint64_t Unsigned() const { return unsignedValue; }
    double Double() const { return doubleValue; }
    float Float() const { return floatValue; }
    bool Bool() const { return boolValue; }
    char Char() const { return charValue; }
    std::string_view Text() const { return text; }
    // Width in bits of the integer type it came from (for hexadecimal of negative numbers).
    int Bits() const { return bits; }

private:
    Kind kind = Kind::Signed;
    // Only the member named by `kind` is active, and the accessors don't check it, so callers must
    // test GetKind first.
    union {
        std::int64_t signedValue = 0;
        std::uint64_t unsignedValue;
        double doubleValue;
        float floatValue;
        bool boolValue;
        char charValue;
    };
    std::string_view text;
    int bits = 64;
};

} // namespace engine
