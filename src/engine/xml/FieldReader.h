#pragma once

#include "engine/time/DateTime.h"
#include "engine/xml/Obscured.h"
#include "engine/xml/Options.h"
#include "engine/xml/ReadReport.h"
#include "engine/xml/RecordTraits.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::xml {

// The visitor that a record's Fields list drives to read the record back from a parsed element. A field
// whose element is missing keeps its value; one whose text cannot be read keeps it too and is reported.
class FieldReader {
public:
    // Names the field being read, for the report, without building a string unless something goes wrong.
    struct Path {
        const Path* Parent;
        const char* Name;
    };
    // What every reader of one document shares.
    struct Context {
        const Options& Settings;
        ReadReport& Report;
        std::string Scratch;
    };

    FieldReader(pugi::xml_node element, Context& context, const Path* path)
        : element(element), cursor(element.first_child()), context(context), path(path) {}

    template <class T> void operator()(const char* name, T& value) {
        static_assert(detail::IsSupported<T>(), "this field type cannot be read from a document");
        pugi::xml_node node = Find(name);
        if (!node) {
            return;
        }
        Path here{path, name};
        if (!Read(node, value, &here)) {
            Report(&here);
        }
    }

    // A read-write property: read through its setter, so a document that holds only the property still
    // sets the value behind it.
    template <class Getter, class Setter> void Accessor(const char* name, Getter&& get, Setter&& set) {
        using Value = std::decay_t<std::invoke_result_t<Getter&>>;
        static_assert(detail::IsSupported<Value>(), "this property type cannot be read from a document");
        pugi::xml_node node = Find(name);
        if (!node) {
            return;
        }
        Path here{path, name};
        Value value = get();
        bool readable = Read(node, value, &here);
        // A list keeps the entries that could be read, as a list field does.
        if (readable || detail::IsVector<Value>::value) {
            set(std::move(value));
        }
        if (!readable) {
            Report(&here);
        }
    }

private:
    // False when the value could not be read; `value` is then unchanged, except that a list holds the
    // entries that could be read.
    template <class T> bool Read(pugi::xml_node node, T& value, const Path* here) {
        if constexpr (detail::Scalar<T>) {
            return ReadScalar(node, value);
        } else if constexpr (detail::IsObscured<T>::value) {
            typename T::Bits key{};
            typename T::Bits hidden{};
            if (!ReadUnsigned(node.child("Key"), key) || !ReadUnsigned(node.child("Hidden"), hidden)) {
                return false;
            }
            value.Restore(key, hidden);
            return true;
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename T::value_type;
            constexpr const char* entryName = detail::ListElementName<E>();
            T entries;
            bool readable = true;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element || !NameIs(child, entryName)) {
                    continue;
                }
                E entry{};
                if (Read(child, entry, here)) {
                    entries.push_back(std::move(entry));
                } else {
                    readable = false;
                }
            }
            value = std::move(entries);
            return readable;
        } else {
            FieldReader nested(node, context, here);
            value.Fields(nested);
            return true;
        }
    }

    bool ReadScalar(pugi::xml_node node, bool& value);
    bool ReadScalar(pugi::xml_node node, std::int32_t& value);
    bool ReadScalar(pugi::xml_node node, float& value);
    bool ReadScalar(pugi::xml_node node, double& value);
    bool ReadScalar(pugi::xml_node node, std::string& value);
    bool ReadScalar(pugi::xml_node node, engine::DateTime& value);
    bool ReadUnsigned(pugi::xml_node node, std::uint32_t& value);
    bool ReadUnsigned(pugi::xml_node node, std::uint64_t& value);

    // The text content of a simple element; false when it holds elements instead.
    bool Text(pugi::xml_node node, std::string_view& text);
    // The next child element of that name, searching on from the last one found, so that a document in
    // declaration order is read in one pass. An element marked xsi:nil counts as missing.
    pugi::xml_node Find(const char* name);
    static bool NameIs(pugi::xml_node node, const char* name);
    void Report(const Path* here);

    pugi::xml_node element;
    pugi::xml_node cursor;
    Context& context;
    const Path* path;
};

} // namespace engine::xml
