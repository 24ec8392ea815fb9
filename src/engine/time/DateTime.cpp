/*
 * Converts between a tick count that starts at 0001-01-01 and calendar fields, and reads and
 * writes ISO 8601 and HTTP dates. CivilFromTicks and DaysFromCivil do the calendar arithmetic in
 * opposite directions, and TicksFromFields is the gate where fields are checked before they become
 * ticks. Both parsers move a cursor through trimmed text with ReadDigits and ReadChar and then
 * pass that gate. The ticks carry no zone: an offset comes in only when ISO text is written or
 * when the text read names a zone.
 */
#include "engine/time/DateTime.h"

#include "engine/time/Clock.h"

#include <cassert>
#include <cstdio>
#include <limits>

namespace engine {

namespace {

constexpr std::int64_t DaysPer400Years = 146097;
constexpr std::int64_t DaysPer100Years = 36524;
constexpr std::int64_t DaysPer4Years = 1461;
constexpr std::int64_t DaysPerYear = 365;

// Entry m holds the days before month m + 1, so the length of month m is days[m] - days[m - 1],
// and entry 12 is the whole year.
constexpr int DaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int DaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

constexpr const char* DayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* MonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Civil {
    int Year;
    int Month;
    int Day;
    int DayOfYear; // 1-based
};

// Peels 400-year, 100-year, 4-year and single-year blocks off a day index that is 0 for
// 0001-01-01, leaving n as the zero-based day of the year. The ticks must not be negative.
Civil CivilFromTicks(std::int64_t ticks) {
    std::int64_t n = ticks / TimeSpan::TicksPerDay;
    std::int64_t y400 = n / DaysPer400Years;
    n -= y400 * DaysPer400Years;
    std::int64_t y100 = n / DaysPer100Years;
    // 2000-12-31 has day index 730484, which leaves 146096 here, and 146096 / 36524 is 4 although
    // the centuries run from 0 to 3. The fourth century is one day longer than the others.
    if (y100 == 4) {
        y100 = 3; // the last day of a 400-year cycle
    }
    n -= y100 * DaysPer100Years;
    std::int64_t y4 = n / DaysPer4Years;
    n -= y4 * DaysPer4Years;
    std::int64_t y1 = n / DaysPerYear;
    // The same date arrives with n = 1460, and 1460 / 365 is 4. Without the clamp it would come
    // out as 1 January 2001.
    if (y1 == 4) {
        y1 = 3; // the last day of a leap year
    }
    n -= y1 * DaysPerYear;
    int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int* days = DateTime::IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    int month = 1;
    while (n >= days[month]) {
        ++month;
    }
    return Civil{year, month, static_cast<int>(n - days[month - 1] + 1), static_cast<int>(n + 1)};
}

// For 2000-03-01, y is 1999: 729635 days, plus 499 - 19 + 4 leap days, plus 60 for January and
// February, gives 730179. The fields must already be valid, since month indexes the table.
std::int64_t DaysFromCivil(int year, int month, int day) {
    const int* days = DateTime::IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
}

// Ticks of the fields, or -1 when they are not a valid date and time.
std::int64_t TicksFromFields(int year, int month, int day, int hour, int minute, int second, std::int64_t fraction) {
    // The order of the tests matters: month is checked before DaysInMonth is called, which asserts
    // on a month out of range. Valid fields never give a negative count, which leaves -1 free as
    // the failure mark.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || fraction < 0 ||
        fraction >= TimeSpan::TicksPerSecond) {
        return -1;
    }
    return DaysFromCivil(year, month, day) * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
           minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond + fraction;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t result;
    // Overflow is possible only when both terms have the same sign, so the sign of b tells which
    // end to return.
    if (__builtin_add_overflow(a, b, &result)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return result;
}

// Reads exactly `count` decimal digits.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& value) {
    // pos and value are written only on success, so a failed read leaves the cursor where it was.
    // Signs and spaces are refused.
    if (pos + count > text.size()) {
        return false;
    }
    int v = 0;
    for (int i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    pos += count;
    value = v;
    return true;
}

bool ReadChar(std::string_view text, std::size_t& pos, char expected) {
    if (pos < text.size() && text[pos] == expected) {
        ++pos;
        return true;
    }
    return false;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    assert(IsValid(year, month, day, hour, minute, second, millisecond));
    std::int64_t t = TicksFromFields(year, month, day, hour, minute, second,
                                     static_cast<std::int64_t>(millisecond) * TimeSpan::TicksPerMillisecond);
    ticks = t < 0 ? 0 : t;
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return millisecond >= 0 && millisecond < 1000 && TicksFromFields(year, month, day, hour, minute, second, 0) >= 0;
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    assert(month >= 1 && month <= 12);
    if (month < 1 || month > 12) {
        return 0;
    }
    const int* days = IsLeapYear(year) ? DaysToMonth366 : DaysToMonth365;
    return days[month] - days[month - 1];
}

// Year, month, day and day of year each repeat the whole decomposition, so code that needs several
// of them calls CivilFromTicks once, as ToIso8601 does.
int DateTime::Year() const {
    return CivilFromTicks(ticks).Year;
}
int DateTime::Month() const {
    return CivilFromTicks(ticks).Month;
}
int DateTime::Day() const {
    return CivilFromTicks(ticks).Day;
}
int DateTime::DayOfYear() const {
    return CivilFromTicks(ticks).DayOfYear;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerMillisecond % 1000);
}
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const {
    // Day 0 gives (0 + 1) % 7 = 1 with Sunday as 0, the same order as DayNames, which ToHttpDate
    // indexes with this result.
    return static_cast<int>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}
DateTime DateTime::Date() const {
    return FromTicks(ticks - ticks % TimeSpan::TicksPerDay);
}
TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(ticks % TimeSpan::TicksPerDay);
}

DateTime DateTime::AddTicks(std::int64_t value) const {
    return FromTicks(SaturatingAdd(ticks, value));
}
DateTime DateTime::AddMilliseconds(double value) const {
    return Add(TimeSpan::FromMilliseconds(value));
}
DateTime DateTime::AddSeconds(double value) const {
    return Add(TimeSpan::FromSeconds(value));
}
DateTime DateTime::AddMinutes(double value) const {
    return Add(TimeSpan::FromMinutes(value));
}
DateTime DateTime::AddHours(double value) const {
    return Add(TimeSpan::FromHours(value));
}
DateTime DateTime::AddDays(double value) const {
    return Add(TimeSpan::FromDays(value));
}

DateTime DateTime::Subtract(TimeSpan span) const {
    // The smallest 64-bit value has no positive counterpart, so negating it would overflow.
    // Subtracting so large a negative span lies beyond the last date anyway.
    if (span.Ticks == std::numeric_limits<std::int64_t>::min()) {
        return MaxValue();
    }
    return AddTicks(-span.Ticks);
}

std::string DateTime::ToIso8601(TimeSpan offset) const {
    Civil c = CivilFromTicks(ticks);
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", c.Year, c.Month, c.Day, Hour(),
                          Minute(), Second());
    std::string text(buffer, static_cast<std::size_t>(n));
    // Tick 0 is written without an offset, so it reads back unchanged in any zone. With "+02:00"
    // its instant would lie before the first tick, and a reader at offset zero would get nullopt.
    if (ticks == 0) {
        return text;
    }
    int fraction = static_cast<int>(ticks % TimeSpan::TicksPerSecond);
    if (fraction != 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%07d", fraction);
        std::string_view f(digits, 7);
        // A fraction of 50000 ticks is padded to "0050000" and trimmed to ".005". The loop stops
        // in time because a non-zero fraction has a non-zero digit.
        while (f.back() == '0') {
            f.remove_suffix(1);
        }
        text += '.';
        text += f;
    }
    std::int64_t offsetMinutes = offset.Ticks / TimeSpan::TicksPerMinute;
    // The sign is split off before dividing, since -90 minutes would otherwise give -1 and -30
    // instead of "-01:30". Seconds in the offset were already dropped by the division above.
    char sign = offsetMinutes < 0 ? '-' : '+';
    std::int64_t magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    magnitude %= 100 * 60; // a sane offset is far below this; keep the field two digits wide regardless
    std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", sign, static_cast<int>(magnitude / 60),
                  static_cast<int>(magnitude % 60));
    text += buffer;
    return text;
}

namespace {

// The reading as written and the zone it names, if any ("Z" is +00:00).
struct Iso8601Text {
    std::int64_t Reading = 0;
    bool Zoned = false;
    std::int64_t Zone = 0;
};

std::optional<Iso8601Text> ReadIso8601(std::string_view text) {
    text = Trim(text);
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !ReadChar(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !ReadChar(text, pos, '-') || !ReadDigits(text, pos, 2, day) || !ReadChar(text, pos, 'T') ||
        !ReadDigits(text, pos, 2, hour) || !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, second)) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    if (ReadChar(text, pos, '.')) {
        int digits = 0;
        std::int64_t scale = TimeSpan::TicksPerSecond;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            if (++digits > 7) {
                return std::nullopt;
            }
            // Each digit is worth a tenth of the one before, so ".25" adds 2 tenths and 5
            // hundredths of a second. An eighth digit is refused rather than rounded.
            scale /= 10;
            fraction += (text[pos] - '0') * scale;
            ++pos;
        }
        if (digits == 0) {
            return std::nullopt;
        }
    }
    std::int64_t local = TicksFromFields(year, month, day, hour, minute, second, fraction);
    if (local < 0) {
        return std::nullopt;
    }
    // Leaving here when the text ends also guarantees that text[pos] exists in the zone checks
    // below.
    if (pos == text.size()) {
        return Iso8601Text{local, false, 0};
    }
    std::int64_t zone = 0;
    if (ReadChar(text, pos, 'Z')) {
        zone = 0;
    } else if (text[pos] == '+' || text[pos] == '-') {
        bool negative = text[pos] == '-';
        ++pos;
        int zoneHours, zoneMinutes;
        // The range tests come last because zoneHours and zoneMinutes are set only once ReadDigits
        // has succeeded. "+14:00" is 840 minutes and passes; "+14:01" is refused.
        if (!ReadDigits(text, pos, 2, zoneHours) || !ReadChar(text, pos, ':') ||
            !ReadDigits(text, pos, 2, zoneMinutes) || zoneMinutes > 59 || zoneHours * 60 + zoneMinutes > 14 * 60) {
            return std::nullopt;
        }
        zone = zoneHours * TimeSpan::TicksPerHour + zoneMinutes * TimeSpan::TicksPerMinute;
        if (negative) {
            zone = -zone;
        }
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    return Iso8601Text{local, true, zone};
}

// The local reading of an instant given as ticks of UTC, or nullopt outside MinValue..MaxValue.
std::optional<DateTime> LocalReading(std::int64_t utc, TimeSpan localOffset) {
    std::int64_t result;
    // Only the final local value is checked for range, so utc itself may lie outside it:
    // "0001-01-01T00:00:00+02:00" is two hours before tick 0, yet with a local offset of +02:00 it
    // gives exactly 0 and is accepted.
    if (__builtin_add_overflow(utc, localOffset.Ticks, &result) || result < 0 || result > DateTime::MaxTicks) {
        return std::nullopt;
    }
    return DateTime::FromTicks(result);
}

} // namespace

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text, TimeSpan localOffset) {
    std::optional<Iso8601Text> read = ReadIso8601(text);
    if (!read) {
        return std::nullopt;
    }
    if (!read->Zoned) {
        return FromTicks(read->Reading);
    }
    return LocalReading(read->Reading - read->Zone, localOffset);
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text, const Clock& zone) {
    std::optional<Iso8601Text> read = ReadIso8601(text);
    if (!read) {
        return std::nullopt;
    }
    if (!read->Zoned) {
        return FromTicks(read->Reading);
    }
    const std::int64_t utc = read->Reading - read->Zone;
    // The clock is asked about the instant rather than the reading in the text, because with
    // summer time the offset depends on the moment and the text may name another zone.
    return LocalReading(utc, zone.OffsetAtUtc(FromTicks(utc)));
}

std::string DateTime::ToIso8601(const Clock& zone) const {
    return ToIso8601(zone.OffsetAtLocal(*this));
}

// Writes "GMT" without converting anything, so the value must already be in UTC. The names come
// from the tables above, which keeps the text independent of the C locale.
std::string DateTime::ToHttpDate() const {
    Civil c = CivilFromTicks(ticks);
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d GMT", DayNames[DayOfWeek()], c.Day,
                          MonthNames[c.Month - 1], c.Year, Hour(), Minute(), Second());
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::optional<DateTime> DateTime::ParseHttpDate(std::string_view text) {
    text = Trim(text);
    // "Wed, 23 Dec 2026 12:00:00 GMT" has a fixed width.
    if (text.size() != 29) {
        return std::nullopt;
    }
    int dayName = -1;
    for (int i = 0; i < 7; ++i) {
        if (text.substr(0, 3) == DayNames[i]) {
            dayName = i;
        }
    }
    int month = 0;
    for (int i = 0; i < 12; ++i) {
        if (text.substr(8, 3) == MonthNames[i]) {
            month = i + 1;
        }
    }
    if (dayName < 0 || month == 0) {
        return std::nullopt;
    }
    std::size_t pos = 3;
    int day, year, hour, minute, second;
    if (!ReadChar(text, pos, ',') || !ReadChar(text, pos, ' ') || !ReadDigits(text, pos, 2, day) ||
        !ReadChar(text, pos, ' ')) {
        return std::nullopt;
    }
    // Steps over the month name, matched earlier at column 8: the reads so far took the comma at
    // 3, a space, the day at 5 and 6, and a space at 7.
    pos += 3;
    if (!ReadChar(text, pos, ' ') || !ReadDigits(text, pos, 4, year) || !ReadChar(text, pos, ' ') ||
        !ReadDigits(text, pos, 2, hour) || !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !ReadChar(text, pos, ':') || !ReadDigits(text, pos, 2, second) || text.substr(pos) != " GMT") {
        return std::nullopt;
    }
    // HTTP allows a leap second; it reads as the last second of the minute.
    if (second == 60) {
        second = 59;
    }
    std::int64_t t = TicksFromFields(year, month, day, hour, minute, second, 0);
    if (t < 0) {
        return std::nullopt;
    }
    DateTime result = FromTicks(t);
    // The day name must agree with the date. 23 Dec 2026 has day index 739972, and (739972 + 1) %
    // 7 = 3 is "Wed", so the same date with "Thu" is refused.
    if (result.DayOfWeek() != dayName) {
        return std::nullopt;
    }
    return result;
}

} // namespace engine
