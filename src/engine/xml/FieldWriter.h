/*
 * Writes a record's fields as XML elements, choosing the form for a field's type at compile time.
 * The record's Fields calls the visitor field by field, so the order of those calls is the order
 * in the document. Scalars become single elements, while lists and nested records open an element,
 * write their content through the same code and close it. Nested visitors share one XmlWriter,
 * which tracks the depth.
 */
#pragma once

#include "engine/time/DateTime.h"
#include "engine/xml/Obscured.h"
#include "engine/xml/Options.h"
#include "engine/xml/RecordTraits.h"
#include "engine/xml/XmlWriter.h"

#include <cstdint>
#include <string>

namespace engine::xml {

// The visitor that a record's Fields list drives to write the record's elements in declaration order.
class FieldWriter {
public:
    FieldWriter(XmlWriter& writer, const Options& options) : writer(writer), options(options) {}

    template <class T> void operator()(const char* name, T& value) { Write(name, value); }

    // A read-write property: written with its plain value, like a field.
    template <class Getter, class Setter> void Accessor(const char* name, Getter&& get, Setter&&) {
        // Write takes a non-const reference, which a returned temporary could not bind to. Plain
        // auto also drops const and references, so the exact type tests in Write still match.
        auto value = get();
        Write(name, value);
    }

    template <class T> void Write(const char* name, T& value) {
        static_assert(detail::IsSupported<T>(), "this field type cannot be written to a document");
        if constexpr (std::is_same_v<T, bool>) {
            writer.PlainElement(name, value ? "true" : "false");
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            WriteInt32(name, value);
        } else if constexpr (std::is_same_v<T, float>) {
            WriteFloat(name, value);
        } else if constexpr (std::is_same_v<T, double>) {
            WriteDouble(name, value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            writer.TextElement(name, value);
        } else if constexpr (std::is_same_v<T, engine::DateTime>) {
            WriteDateTime(name, value);
        } else if constexpr (detail::IsObscured<T>::value) {
            // Key and mixed bits go out as stored, the pair that Restore needs. Both pass through
            // the 64-bit writer, since a 32-bit Bits widens without changing its value.
            writer.Open(name);
            WriteUnsigned("Key", value.Key());
            WriteUnsigned("Hidden", value.Hidden());
            writer.Close(name);
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename T::value_type;
            constexpr const char* entryName = detail::ListElementName<E>();
            writer.Open(name);
            // std::vector<bool> hands out temporary proxies instead of bool references, so the
            // auto& loop below would not compile for it.
            if constexpr (std::is_same_v<E, bool>) {
                for (bool entry : value) {
                    writer.PlainElement(entryName, entry ? "true" : "false");
                }
            } else {
                for (auto& entry : value) {
                    Write(entryName, entry);
                }
            }
            writer.Close(name);
        } else {
            writer.Open(name);
            // The nested visitor appends between Open and Close, one level deeper. A record that
            // lists no fields ends up self-closed.
            FieldWriter nested(writer, options);
            value.Fields(nested);
            writer.Close(name);
        }
    }

private:
    void WriteInt32(const char* name, std::int32_t value);
    void WriteUnsigned(const char* name, std::uint64_t value);
    void WriteFloat(const char* name, float value);
    void WriteDouble(const char* name, double value);
    void WriteDateTime(const char* name, engine::DateTime value);

    // Both are borrowed and must outlive this visitor.
    XmlWriter& writer;
    const Options& options;
};

} // namespace engine::xml
