#pragma once

#include <string>
#include <vector>

namespace engine::xml {

// What reading a document did. A field listed in UnreadableFields kept the value it had before (a list
// keeps the entries that could be read); nested fields are named by their path, "Weapons.Duplicates".
struct ReadReport {
    // False when the text is no well-formed document or its root element is not the record's; the record
    // was then left untouched.
    bool Parsed = false;
    std::vector<std::string> UnreadableFields;
    // Why the document was rejected, for the log; empty when it was parsed.
    std::string Error;

    bool Clean() const { return Parsed && UnreadableFields.empty(); }
};

} // namespace engine::xml
