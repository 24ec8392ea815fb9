/*
 * Turns numbers and date-times into text and passes them to the XmlWriter as elements that need no
 * escaping. The number writers share that writer's one scratch string, so they clear it before
 * appending, and its text must be written out before the next value is formatted.
 */
#include "engine/xml/FieldWriter.h"

#include "engine/xml/ValueText.h"

namespace engine::xml {

void FieldWriter::WriteInt32(const char* name, std::int32_t value) {
    std::string& text = writer.Scratch();
    text.clear();
    AppendInt32(text, value);
    writer.PlainElement(name, text);
}

void FieldWriter::WriteUnsigned(const char* name, std::uint64_t value) {
    std::string& text = writer.Scratch();
    text.clear();
    AppendUnsigned(text, value);
    writer.PlainElement(name, text);
}

void FieldWriter::WriteFloat(const char* name, float value) {
    std::string& text = writer.Scratch();
    text.clear();
    AppendFloat(text, value);
    writer.PlainElement(name, text);
}

void FieldWriter::WriteDouble(const char* name, double value) {
    std::string& text = writer.Scratch();
    text.clear();
    AppendDouble(text, value);
    writer.PlainElement(name, text);
}

void FieldWriter::WriteDateTime(const char* name, engine::DateTime value) {
    // A set Zone takes precedence; LocalOffset is then not consulted.
    writer.PlainElement(name, options.Zone ? value.ToIso8601(*options.Zone) : value.ToIso8601(options.LocalOffset));
}

} // namespace engine::xml
