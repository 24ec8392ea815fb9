#pragma once

#include <string>

#include "engine/xml/ReadReport.h"

namespace engine {
class World;
}

// Keeps a stored text that could not be read in full, so that the save that replaces it destroys nothing.
class DamagedEntry {
public:
    static constexpr const char* LogPrefix = "[Progress] ERROR ";

    // Copies `text` to a key of its own beside `key`, "<key>.damaged-<local time as yyyyMMddTHHmmss>" (with
    // "-2", "-3"... when that key is taken), commits it at once and logs what was wrong. An earlier copy is
    // never overwritten; when one already holds exactly this text it is kept and no new one is made.
    // Returns the key that holds the copy.
    static std::string Keep(engine::World& world, const std::string& key, const std::string& text,
                            const engine::xml::ReadReport& report);

    static std::string BackupPrefix(const std::string& key) { return key + ".damaged-"; }
};
