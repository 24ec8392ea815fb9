#pragma once

#include "engine/xml/FieldReader.h"
#include "engine/xml/FieldWriter.h"
#include "engine/xml/Obscured.h"
#include "engine/xml/Options.h"
#include "engine/xml/ReadReport.h"
#include "engine/xml/RecordTraits.h"
#include "engine/xml/XmlWriter.h"

#include <new>
#include <string>
#include <string_view>

// Records as XML documents, in the form the platform serializer gives them. A record names its fields once,
// in declaration order, and that one list drives both directions:
//
//     struct Settings {
//         static constexpr const char* XmlName = "Settings";
//         bool IsSound = true;
//         template <class V> void Fields(V& v) { v("IsSound", IsSound); }
//     };
//
// A read-write property joins the list as v.Accessor("Name", getter, setter).
namespace engine::xml {

namespace detail {
// Parses `text` and checks that its root element is `rootName`; on failure fills report.Error.
pugi::xml_node ParseDocument(std::string_view text, const char* rootName, pugi::xml_document& document,
                             ReadReport& report);
} // namespace detail

template <class T> std::string Serialize(T& record, const Options& options) {
    static_assert(detail::Record<T>, "a record lists its fields with template <class V> void Fields(V&)");
    std::string out;
    out.reserve(4096);
    XmlWriter writer(out);
    writer.BeginDocument(T::XmlName);
    FieldWriter fields(writer, options);
    record.Fields(fields);
    writer.EndDocument(T::XmlName);
    return out;
}

// Reads into `record` as it is (normally freshly constructed). Never throws; see ReadReport for what
// happens to fields that are missing or cannot be read.
template <class T> ReadReport Deserialize(std::string_view text, T& record, const Options& options) {
    static_assert(detail::Record<T>, "a record lists its fields with template <class V> void Fields(V&)");
    ReadReport report;
    try {
        pugi::xml_document document;
        pugi::xml_node root = detail::ParseDocument(text, T::XmlName, document, report);
        if (!root) {
            return report;
        }
        report.Parsed = true;
        FieldReader::Context context{options, report, {}};
        FieldReader fields(root, context, nullptr);
        record.Fields(fields);
    } catch (const std::bad_alloc&) {
        report.Error = "out of memory while reading the document";
        if (report.Parsed) {
            report.UnreadableFields.push_back("(rest of the document)");
        }
    }
    return report;
}

} // namespace engine::xml
