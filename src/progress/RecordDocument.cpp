#include "progress/RecordDocument.h"

#include <algorithm>
#include <cstring>

std::string RecordDocument::ArrayRootName(const char* entryName) {
    std::string name = std::string("ArrayOf") + entryName;
    const std::size_t first = std::strlen("ArrayOf");
    if (name.size() > first) {
        name[first] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[first])));
    }
    return name;
}

namespace {

// Whether an element's end tag, or the end of its self-closing start tag, lies in the text in front of the
// parse error. Our writer escapes text and nests no element inside one of the same name, so the first end tag
// of that name after the start is the element's own.
bool EndsBefore(pugi::xml_node element, std::string_view text, std::size_t errorOffset) {
    const std::ptrdiff_t start = element.offset_debug();
    if (start < 0 || static_cast<std::size_t>(start) >= text.size() || errorOffset < static_cast<std::size_t>(start)) {
        return false;
    }
    // At the end of the text pugixml reports the last character as the place of the error.
    const std::size_t end = std::min(errorOffset + 1, text.size());
    std::string_view front = text.substr(static_cast<std::size_t>(start), end - static_cast<std::size_t>(start));
    if (front.find("</" + std::string(element.name()) + ">") != std::string_view::npos) {
        return true;
    }
    const std::size_t tagEnd = front.find('>');
    return !element.first_child() && tagEnd != std::string_view::npos && tagEnd > 0 && front[tagEnd - 1] == '/';
}

} // namespace

pugi::xml_node RecordDocument::ParseFront(std::string_view text, const char* rootName, pugi::xml_document& document,
                                          std::size_t& kept) {
    kept = 0;
    // The same options as the framework's reader, so that what is kept reads exactly as it would have.
    const unsigned parseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), parseOptions, pugi::encoding_auto);
    if (result) {
        // Well formed: whatever was wrong with it (the root element) is not damage that reading around helps.
        return {};
    }
    // pugixml keeps the nodes it built before the error. Every child of the root but the last was closed
    // before the parser moved on; the last may hold only part of its value, so unless its end can be seen
    // in front of the error it is left out and keeps its default.
    pugi::xml_node root = document.document_element();
    if (!root || std::strcmp(root.name(), rootName) != 0) {
        return {};
    }
    pugi::xml_node last = root.last_child();
    while (last && last.type() != pugi::node_element) {
        last = last.previous_sibling();
    }
    if (last && !EndsBefore(last, text, static_cast<std::size_t>(result.offset))) {
        root.remove_child(last);
    }
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            ++kept;
        }
    }
    return root;
}
