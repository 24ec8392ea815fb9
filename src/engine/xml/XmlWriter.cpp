/*
 * Builds the document by appending, with the end of a start tag held back. Open leaves off the ">"
 * and sets pendingOpen; the next child supplies it, or Close writes " />" when no child came. Open
 * and Close must therefore be paired and properly nested.
 */
#include "engine/xml/XmlWriter.h"

#include "engine/xml/ValueText.h"

namespace engine::xml {

void XmlWriter::BeginDocument(const char* rootName) {
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
    out += rootName;
    out += " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
    // The root counts as open, so its children are indented by two spaces.
    depth = 1;
    pendingOpen = true;
}

void XmlWriter::StartChild() {
    if (pendingOpen) {
        out += ">\n";
        pendingOpen = false;
    }
    Indent();
}

void XmlWriter::Indent() {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void XmlWriter::Open(const char* name) {
    StartChild();
    out += '<';
    out += name;
    ++depth;
    pendingOpen = true;
}

void XmlWriter::Close(const char* name) {
    // Lowered first, so that the end tag lines up with its start tag.
    --depth;
    if (pendingOpen) {
        out += " />";
        pendingOpen = false;
    } else {
        Indent();
        out += "</";
        out += name;
        out += '>';
    }
    // Depth 0 means the root was closed; the document ends without a line break.
    if (depth > 0) {
        out += '\n';
    }
}

void XmlWriter::TextElement(const char* name, std::string_view text) {
    StartChild();
    out += '<';
    out += name;
    if (text.empty()) {
        out += " />\n";
        return;
    }
    out += '>';
    AppendEscaped(out, text);
    out += "</";
    out += name;
    out += ">\n";
}

void XmlWriter::PlainElement(const char* name, std::string_view text) {
    StartChild();
    out += '<';
    out += name;
    out += '>';
    out += text;
    out += "</";
    out += name;
    out += ">\n";
}

} // namespace engine::xml
