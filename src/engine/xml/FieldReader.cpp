/*
 * Looks up child elements of an XML element by name and converts their text to C++ values. Find
 * locates the node, Text gathers its characters, and the read methods parse them, returning false
 * on failure. Report records the dotted path of a field that could not be read. Scratch text,
 * settings and the report live in the shared context.
 */
#include "engine/xml/FieldReader.h"

#include "engine/xml/ValueText.h"

#include <algorithm>
#include <cstring>

namespace engine::xml {

namespace {

bool IsNil(pugi::xml_node node) {
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        std::string_view name = attribute.name();
        // Accepts the name with any namespace prefix, such as xsi:nil; the length test requires at
        // least one character before the colon.
        if ((name == "nil" || (name.size() > 4 && name.substr(name.size() - 4) == ":nil")) &&
            TrimXmlWhitespace(attribute.value()) == "true") {
            return true;
        }
    }
    return false;
}

} // namespace

bool FieldReader::NameIs(pugi::xml_node node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

// Searches from just after the last match, then wraps round to the children before that point.
// Fields read in document order are thus found at once, and repeated names come back one after
// another. A miss leaves the cursor where it was.
pugi::xml_node FieldReader::Find(const char* name) {
    const pugi::xml_node start = cursor;
    auto match = [&](pugi::xml_node node) {
        if (node.type() != pugi::node_element || !NameIs(node, name)) {
            return false;
        }
        cursor = node.next_sibling();
        return true;
    };
    pugi::xml_node found;
    for (pugi::xml_node node = start; node && !found; node = node.next_sibling()) {
        if (match(node)) {
            found = node;
        }
    }
    for (pugi::xml_node node = element.first_child(); node && node != start && !found; node = node.next_sibling()) {
        if (match(node)) {
            found = node;
        }
    }
    // A nil element reads as absent, though the cursor has already moved past it.
    if (found && IsNil(found)) {
        return {};
    }
    return found;
}

// The view points either into the document or into context.Scratch, which the next joined text
// overwrites, so use it before reading another node. An empty element succeeds with empty text; a
// child element among several nodes makes it fail.
bool FieldReader::Text(pugi::xml_node node, std::string_view& text) {
    pugi::xml_node first = node.first_child();
    if (!first) {
        text = {};
        return true;
    }
    if (!first.next_sibling() && (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata)) {
        text = first.value();
        return true;
    }
    // Text split by comments or CDATA sections.
    std::string& joined = context.Scratch;
    joined.clear();
    for (pugi::xml_node child = first; child; child = child.next_sibling()) {
        switch (child.type()) {
        case pugi::node_pcdata:
        case pugi::node_cdata:
            joined += child.value();
            break;
        case pugi::node_element:
            return false;
        default:
            break;
        }
    }
    text = joined;
    return true;
}

bool FieldReader::ReadScalar(pugi::xml_node node, bool& value) {
    std::string_view text;
    return Text(node, text) && ParseBool(text, value);
}

bool FieldReader::ReadScalar(pugi::xml_node node, std::int32_t& value) {
    std::string_view text;
    return Text(node, text) && ParseInt32(text, value);
}

bool FieldReader::ReadScalar(pugi::xml_node node, float& value) {
    std::string_view text;
    return Text(node, text) && ParseFloat(text, value);
}

bool FieldReader::ReadScalar(pugi::xml_node node, double& value) {
    std::string_view text;
    return Text(node, text) && ParseDouble(text, value);
}

bool FieldReader::ReadScalar(pugi::xml_node node, std::string& value) {
    std::string_view text;
    if (!Text(node, text)) {
        return false;
    }
    value.assign(text);
    return true;
}

bool FieldReader::ReadScalar(pugi::xml_node node, engine::DateTime& value) {
    std::string_view text;
    if (!Text(node, text)) {
        return false;
    }
    text = TrimXmlWhitespace(text);
    const Options& settings = context.Settings;
    // A configured zone takes precedence over the fixed offset.
    auto parsed = settings.Zone ? engine::DateTime::ParseIso8601(text, *settings.Zone)
                                : engine::DateTime::ParseIso8601(text, settings.LocalOffset);
    if (!parsed) {
        return false;
    }
    value = *parsed;
    return true;
}

bool FieldReader::ReadUnsigned(pugi::xml_node node, std::uint32_t& value) {
    std::string_view text;
    // The node test makes a field that Find did not locate fail here, where Text alone would
    // accept it as empty.
    return node && Text(node, text) && ParseUInt32(text, value);
}

bool FieldReader::ReadUnsigned(pugi::xml_node node, std::uint64_t& value) {
    std::string_view text;
    return node && Text(node, text) && ParseUInt64(text, value);
}

void FieldReader::Report(const Path* here) {
    std::vector<const char*> names;
    // The chain runs from the field up to the outermost element, so the names are joined in
    // reverse: Count, Item, List becomes List.Item.Count.
    for (const Path* p = here; p; p = p->Parent) {
        names.push_back(p->Name);
    }
    std::string joined;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!joined.empty()) {
            joined += '.';
        }
        joined += *it;
    }
    auto& fields = context.Report.UnreadableFields;
    // Each path is listed once, however many repeated elements fail at it.
    if (std::find(fields.begin(), fields.end(), joined) == fields.end()) {
        fields.push_back(std::move(joined));
    }
}

} // namespace engine::xml
