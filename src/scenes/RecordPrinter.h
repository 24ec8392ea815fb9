#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/time/TimeSpan.h"

struct ProgressGame;
struct ProgressSettings;

// The fields of a record as "Name=value" pairs, in the record's own order, for the automation runner and
// for people reading a save. Obscured fields appear under their accessor's name with the plain value; doubles
// are in round-trip form, date-times in ISO 8601, lists comma-separated and records in a list as {Field=value;…}.
class RecordPrinter {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static Fields Print(ProgressGame& record, engine::TimeSpan localOffset);
    static Fields Print(ProgressSettings& record, engine::TimeSpan localOffset);
};
