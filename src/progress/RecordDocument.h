#pragma once

#include <cctype>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xml/Xml.h"

// Reading and writing the stored documents of the progress record, on top of the XML record framework.
// What it adds: a document damaged part-way through (cut short, or with bytes that are no XML in the middle)
// still gives back the fields in front of the damage, and lists stored as documents of their own.
class RecordDocument {
public:
    // Reads `text` into `record` (normally freshly constructed). When the text is no well-formed document
    // but its root element is the record's, the elements that were complete before the damage are read as
    // usual; the report then says Parsed = false and Error tells where the damage is.
    template <class T>
    static engine::xml::ReadReport Read(std::string_view text, T& record, const engine::xml::Options& options) {
        engine::xml::ReadReport report = engine::xml::Deserialize(text, record, options);
        if (report.Parsed) {
            return report;
        }
        try {
            pugi::xml_document document;
            std::size_t kept = 0;
            pugi::xml_node root = ParseFront(text, T::XmlName, document, kept);
            if (root) {
                engine::xml::FieldReader::Context context{options, report, {}};
                engine::xml::FieldReader fields(root, context, nullptr);
                record.Fields(fields);
                report.Error += "; read the " + std::to_string(kept) + " complete elements in front of it";
            }
        } catch (const std::bad_alloc&) {
            report.Error += "; out of memory while reading what is in front of it";
        }
        return report;
    }

    // "ArrayOfInt", "ArrayOfAchievement": the root element of a list stored on its own.
    static std::string ArrayRootName(const char* entryName);

    template <class E>
    static std::string WriteArray(const std::vector<E>& entries, const engine::xml::Options& options) {
        constexpr const char* entryName = engine::xml::detail::ListElementName<E>();
        const std::string rootName = ArrayRootName(entryName);
        std::string out;
        engine::xml::XmlWriter writer(out);
        writer.BeginDocument(rootName.c_str());
        engine::xml::FieldWriter fields(writer, options);
        for (const E& stored : entries) {
            E entry = stored;
            fields.Write(entryName, entry);
        }
        writer.EndDocument(rootName.c_str());
        return out;
    }

    // Reads a list stored on its own; a damaged document leaves `entries` as it was.
    template <class E>
    static engine::xml::ReadReport ReadArray(std::string_view text, std::vector<E>& entries,
                                             const engine::xml::Options& options) {
        const std::string rootName = ArrayRootName(engine::xml::detail::ListElementName<E>());
        engine::xml::ReadReport report;
        try {
            pugi::xml_document document;
            if (!engine::xml::detail::ParseDocument(text, rootName.c_str(), document, report)) {
                return report;
            }
            report.Parsed = true;
            // The list is the root element itself, so it is read as a field of the document node.
            engine::xml::FieldReader::Context context{options, report, {}};
            engine::xml::FieldReader fields(document, context, nullptr);
            fields(rootName.c_str(), entries);
        } catch (const std::bad_alloc&) {
            report.Error = "out of memory while reading the document";
        }
        return report;
    }

private:
    // Parses as far as the text is well formed. Returns the root element when it is `rootName`, without a
    // last child element that may have been cut off inside; `kept` counts the child elements left.
    static pugi::xml_node ParseFront(std::string_view text, const char* rootName, pugi::xml_document& document,
                                     std::size_t& kept);
};
