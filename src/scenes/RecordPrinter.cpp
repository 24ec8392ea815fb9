/*
 * Turns a save record into name and text pairs by acting as a visitor: the record's own Fields
 * method calls the Printer once per field, and the Printer appends to Out in that order. Text
 * picks the format from the field's type at compile time and calls itself for list elements, while
 * a record inside a list gets a Printer of its own.
 */
#include "scenes/RecordPrinter.h"

#include <type_traits>

#include "engine/xml/RecordTraits.h"
#include "engine/xml/ValueText.h"
#include "progress/ProgressGame.h"
#include "progress/ProgressSettings.h"

namespace {

class Printer {
public:
    explicit Printer(engine::TimeSpan offset) : offset(offset) {}

    RecordPrinter::Fields Out;

    template <class T> void operator()(const char* name, T& value) {
        if constexpr (engine::xml::detail::IsObscured<T>::value) {
            // Shown through its accessor instead.
            return;
        } else {
            Out.emplace_back(name, Text(value));
        }
    }
    // Only the getter is called; the setter is accepted to fit the visitor's shape and ignored,
    // since printing changes nothing.
    template <class Getter, class Setter> void Accessor(const char* name, Getter&& get, Setter&&) {
        Out.emplace_back(name, Text(get()));
    }

private:
    // A type matching none of the named branches is treated as a record, so it must offer Fields
    // or the code will not compile.
    template <class T> std::string Text(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            return std::to_string(value);
        } else if constexpr (std::is_same_v<T, double>) {
            return engine::xml::FormatDouble(value);
        } else if constexpr (std::is_same_v<T, float>) {
            return engine::xml::FormatFloat(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return value;
        } else if constexpr (std::is_same_v<T, engine::DateTime>) {
            return value.ToIso8601(offset);
        } else if constexpr (engine::xml::detail::IsVector<T>::value) {
            std::string joined;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0) {
                    joined += ",";
                }
                using E = typename T::value_type;
                // A vector of bool may hand out a bit proxy instead of a bool, which Text would
                // take for a record, so flags are spelled out here.
                if constexpr (std::is_same_v<E, bool>) {
                    joined += value[i] ? "true" : "false";
                } else {
                    joined += Text(value[i]);
                }
            }
            return joined;
        } else {
            // A record inside a list.
            Printer inner(offset);
            // Fields is run on a mutable copy because value is const. Two fields A and B holding 1
            // and 2 come out as {A=1;B=2}.
            auto copy = value;
            copy.Fields(inner);
            std::string text = "{";
            for (std::size_t i = 0; i < inner.Out.size(); ++i) {
                text += (i > 0 ? ";" : "") + inner.Out[i].first + "=" + inner.Out[i].second;
            }
            return text + "}";
        }
    }

    engine::TimeSpan offset;
};

} // namespace

RecordPrinter::Fields RecordPrinter::Print(ProgressGame& record, engine::TimeSpan localOffset) {
    Printer p(localOffset);
    record.Fields(p);
    // Out is a member of p, so a plain return would copy the list; the move hands it over.
    return std::move(p.Out);
}

RecordPrinter::Fields RecordPrinter::Print(ProgressSettings& record, engine::TimeSpan localOffset) {
    Printer p(localOffset);
    record.Fields(p);
    return std::move(p.Out);
}
