#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::xml {

// The text forms of values in documents. Numbers are culture-independent: doubles and floats in the
// shortest form that reads back to the same bits ("0.1", "1E+70", "1.5E-05", "INF", "-INF", "NaN");
// booleans "true"/"false". The parsers accept surrounding whitespace and reject anything else left over.

void AppendDouble(std::string& out, double value);
void AppendFloat(std::string& out, float value);
void AppendInt32(std::string& out, std::int32_t value);
void AppendUnsigned(std::string& out, std::uint64_t value);
std::string FormatDouble(double value);
std::string FormatFloat(float value);

// Also accepts "1e70", "1.0E+70", "+5", "Infinity" and "-0". Values beyond the type's range are rejected
// rather than turned into infinities.
bool ParseDouble(std::string_view text, double& value);
bool ParseFloat(std::string_view text, float& value);
bool ParseInt32(std::string_view text, std::int32_t& value);
bool ParseUInt32(std::string_view text, std::uint32_t& value);
bool ParseUInt64(std::string_view text, std::uint64_t& value);
// "true"/"1" and "false"/"0".
bool ParseBool(std::string_view text, bool& value);

// Appends `text` as element content: markup characters escaped, line breaks kept so that they read back
// unchanged, and NUL (which no XML document can hold) dropped.
void AppendEscaped(std::string& out, std::string_view text);

std::string_view TrimXmlWhitespace(std::string_view text);

} // namespace engine::xml
