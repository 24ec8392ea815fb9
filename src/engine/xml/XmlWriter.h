#pragma once

#include <string>
#include <string_view>

namespace engine::xml {

// Writes an indented document straight into a string. Element names are the program's own and are written
// as they are; text content is escaped. An element that gets no content is written self-closed.
class XmlWriter {
public:
    explicit XmlWriter(std::string& out) : out(out) {}

    // The declaration and the root element with the schema namespaces the platform serializer declares.
    void BeginDocument(const char* rootName);
    void EndDocument(const char* rootName) { Close(rootName); }

    void Open(const char* name);
    void Close(const char* name);
    void TextElement(const char* name, std::string_view text);
    // Content that needs no escaping: numbers, booleans, date-times.
    void PlainElement(const char* name, std::string_view text);

    // Scratch space for formatting a value before it is written, reused to avoid an allocation per field.
    std::string& Scratch() { return scratch; }

private:
    void StartChild();
    void Indent();

    std::string& out;
    std::string scratch;
    int depth = 0;
    bool pendingOpen = false;
};

} // namespace engine::xml
