/*
 * Parses the text into the caller's document and returns its root, or an empty node with
 * report.Error set. The node refers into that document, which must stay alive while it is used.
 */
#include "engine/xml/Xml.h"

#include <cstring>

namespace engine::xml::detail {

pugi::xml_node ParseDocument(std::string_view text, const char* rootName, pugi::xml_document& document,
                             ReadReport& report) {
    // Whitespace is kept where it is an element's only content, so that a name of spaces reads back as written.
    const unsigned parseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // load_buffer works on its own copy, so the text need not outlive the call.
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), parseOptions, pugi::encoding_auto);
    if (!result) {
        report.Error = std::string("not a well-formed document: ") + result.description() + " at offset " +
                       std::to_string(result.offset);
        return {};
    }
    pugi::xml_node root = document.document_element();
    if (!root) {
        report.Error = "the document has no root element";
        return {};
    }
    // The match is exact, including case and any namespace prefix.
    if (std::strcmp(root.name(), rootName) != 0) {
        std::string found = root.name();
        // The name comes from the input and can be of any length, so the message quotes at most 64
        // bytes.
        if (found.size() > 64) {
            found = found.substr(0, 64) + "...";
        }
        report.Error = "the root element is <" + found + ">, not <" + rootName + ">";
        return {};
    }
    return root;
}

} // namespace engine::xml::detail
