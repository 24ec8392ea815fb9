/*
 * Sorts field types at compile time into scalars, obscured values, lists and records, so that the
 * reader and the writer can pick a form for each. IsSupported combines these tests into the one
 * check that both use in a static_assert before touching a field.
 */
#pragma once

#include "engine/time/DateTime.h"
#include "engine/xml/Obscured.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine::xml::detail {

// Stands in for a visitor when asking whether a type describes its fields.
struct FieldProbe {
    template <class T> void operator()(const char*, T&) {}
    template <class Getter, class Setter> void Accessor(const char*, Getter&&, Setter&&) {}
};

// Holds when Fields accepts a visitor. The call is only checked for validity and never run, which
// is why the probe's methods can be empty.
template <class T>
concept Record = requires(T& record, FieldProbe& probe) {
    record.Fields(probe);
};

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T> struct IsObscured : std::false_type {};
template <class T> struct IsObscured<engine::Obscured<T>> : std::true_type {};

template <class T>
concept Scalar = std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, std::string> || std::is_same_v<T, engine::DateTime>;

// List entries are elements named after their type, as the platform serializer names them.
template <class E> constexpr const char* ListElementName() {
    if constexpr (std::is_same_v<E, std::int32_t>) {
        return "int";
    } else if constexpr (std::is_same_v<E, bool>) {
        return "boolean";
    } else if constexpr (std::is_same_v<E, double>) {
        return "double";
    } else if constexpr (std::is_same_v<E, float>) {
        return "float";
    } else if constexpr (std::is_same_v<E, std::string>) {
        return "string";
    } else if constexpr (std::is_same_v<E, engine::DateTime>) {
        return "dateTime";
    } else {
        static_assert(Record<E>, "a list holds numbers, booleans, text, date-times or records");
        // A record used as a list entry must therefore declare XmlName; one held as a plain field
        // is named by that field instead.
        return E::XmlName;
    }
}

template <class T> constexpr bool IsSupported() {
    if constexpr (Scalar<T> || IsObscured<T>::value || Record<T>) {
        return true;
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        // Entries are limited to scalars and records: a vector of std::int32_t passes, while a
        // vector of vectors or of obscured values does not, although an obscured value is accepted
        // as a field of its own.
        return (Scalar<E> || Record<E>)&&!IsVector<E>::value;
    } else {
        return false;
    }
}

} // namespace engine::xml::detail
