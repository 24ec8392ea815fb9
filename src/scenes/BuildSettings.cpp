/*
 * Turns TOML text into a BuildSettings and passes the result to the World. Parse works on a copy
 * of the caller's settings, lets Reader fill it key by key and hands it back only when every check
 * has passed, so a failed call leaves the caller's values as they were. ApplyEnvironment belongs
 * after Parse or Load, or the file's write key would replace the one from the environment, and
 * before Install, which copies the values out.
 */
#include "scenes/BuildSettings.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <toml++/toml.h>

#include "engine/core/World.h"

namespace {

// rfind with position 0 can match only at the start, so this is a prefix test. It is
// case-sensitive and looks at nothing after the slashes.
bool IsWebUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// For String, Bool, Seconds and Whole a missing key is a success that leaves `out` alone, which is
// how defaults survive; a wrong value sets Error and returns false. The table and the source name
// are held by reference, so both must outlive the reader.
class Reader {
public:
    Reader(const toml::table& root, const std::string& source) : root(root), source(source) {}

    std::string Error;

    // String may leave `out` untouched, so the value checked can be the one it came in with: with
    // allowEmpty false, a missing key fails too if that value is empty. On failure `out` may
    // already hold the bad text, which Parse absorbs by reading into a copy.
    bool Url(const char* section, const char* key, std::string& out, bool allowEmpty) {
        if (!String(section, key, out)) {
            return false;
        }
        if (out.empty() ? !allowEmpty : !IsWebUrl(out)) {
            Error = Where(section, key) + " must be an http:// or https:// address";
            return false;
        }
        return true;
    }
    bool String(const char* section, const char* key, std::string& out) {
        const toml::node* node = Find(section, key);
        if (!node) {
            return true;
        }
        if (!node->is_string()) {
            Error = Where(section, key) + " must be a string";
            return false;
        }
        out = node->as_string()->get();
        return true;
    }
    bool Bool(const char* section, const char* key, bool& out) {
        const toml::node* node = Find(section, key);
        if (!node) {
            return true;
        }
        if (!node->is_boolean()) {
            Error = Where(section, key) + " must be true or false";
            return false;
        }
        out = node->as_boolean()->get();
        return true;
    }
    bool Seconds(const char* section, const char* key, double& out) {
        const toml::node* node = Find(section, key);
        if (!node) {
            return true;
        }
        std::optional<double> v = node->value<double>();
        // Written as !(v > 0) because TOML allows nan, for which v <= 0 would be false and let it
        // through. 0.5 and 3600 pass, 0 and inf do not.
        if (!node->is_number() || !v || !(*v > 0.0) || *v > 3600.0) {
            Error = Where(section, key) + " must be a number of seconds above 0 and at most 3600";
            return false;
        }
        out = *v;
        return true;
    }

    bool Whole(const char* section, const char* key, int low, int high, int& out) {
        const toml::node* node = Find(section, key);
        if (!node) {
            return true;
        }
        std::optional<std::int64_t> v = node->value<std::int64_t>();
        // A float such as 60.0 is refused by the type test. The range is checked in 64 bits, so
        // the cast to int below cannot cut a large number down to one that looks valid.
        if (!node->is_integer() || !v || *v < low || *v > high) {
            Error = Where(section, key) + " must be a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high);
            return false;
        }
        out = static_cast<int>(*v);
        return true;
    }

private:
    // A section that is absent or is not a table gives null here, the same as an absent key.
    const toml::node* Find(const char* section, const char* key) const {
        const toml::table* table = root[section].as_table();
        return table ? table->get(key) : nullptr;
    }
    std::string Where(const char* section, const char* key) const { return source + ": [" + section + "] " + key; }
    const toml::table& root;
    const std::string& source;
};

// Keys this build knows, by section.
constexpr int KnownWidth = 16;
// Column 0 is the section, the rest its keys up to the nullptr. A key read in Parse must be listed
// here too, or it takes effect and is still reported as unknown. The promo row fills the width
// exactly: the section, 14 keys and the nullptr make 16, so another promo key needs a larger
// KnownWidth.
constexpr const char* Known[][KnownWidth] = {
    {"links", "privacy_policy", "store_page", "community_invite", nullptr},
    {"leaderboard", "base_url", "write_key", nullptr},
    {"analytics", "url", nullptr},
    {"time", "server_url", nullptr},
    {"network", "connect_timeout_seconds", "total_timeout_seconds", nullptr},
    {"promo", "tourist_skin", "gems_1000", "gems_5000", "gems_and_points", "compensation", "dev_prestige_points",
     "dev_gems", "dev_gold", "dev_weapon_fragments", "dev_weapon_duplicates", "dev_all_weapons", "dev_free_reset",
     "dev_candies", "dev_reset_progress", nullptr},
    {"events", "new_year", nullptr},
    {"display", "frame_cap", nullptr},
};

// Gives one line per finding and an empty string when there is none. A stray key `fps` under
// display yields `unknown key fps in [display] ignored`.
std::string UnknownKeys(const toml::table& root) {
    std::string out;
    for (const auto& [sectionKey, node] : root) {
        const std::string section(sectionKey.str());
        const char* const* known = nullptr;
        for (const auto& row : Known) {
            if (section == row[0]) {
                known = row;
            }
        }
        if (!known) {
            out += "unknown section [" + section + "] ignored\n";
            continue;
        }
        if (const toml::table* table = node.as_table()) {
            for (const auto& [key, value] : *table) {
                bool found = false;
                for (int i = 1; i < KnownWidth && known[i]; ++i) {
                    found = found || key.str() == known[i];
                }
                if (!found) {
                    out += "unknown key " + std::string(key.str()) + " in [" + section + "] ignored\n";
                }
            }
        }
    }
    return out;
}

} // namespace

bool BuildSettings::Parse(const std::string& text, const std::string& sourceName, BuildSettings& out,
                          std::string& error, std::string* warnings) {
    toml::table root;
    try {
        root = toml::parse(text, sourceName);
    } catch (const toml::parse_error& e) {
        std::ostringstream message;
        message << sourceName << ":" << e.source().begin.line << ":" << e.source().begin.column << ": "
                << e.description();
        error = message.str();
        return false;
    }
    // Starting from `out` and not from fresh defaults means a second file can be laid over a
    // first: keys it leaves out keep what the first one set.
    BuildSettings s = out;
    Reader r(root, sourceName);
    // The && chain stops at the first bad key, so Error describes that one and later keys are not
    // looked at.
    const bool ok = r.Url("links", "privacy_policy", s.Links.PrivacyPolicyUrl, true) &&
                    r.Url("links", "store_page", s.Links.StorePageUrl, true) &&
                    r.Url("links", "community_invite", s.Links.CommunityInviteUrl, true) &&
                    r.Url("leaderboard", "base_url", s.Online.LeaderboardBaseUrl, false) &&
                    r.String("leaderboard", "write_key", s.Online.LeaderboardWriteKey) &&
                    r.Url("analytics", "url", s.Online.AnalyticsUrl, true) &&
                    r.Url("time", "server_url", s.Online.TimeServerUrl, false) &&
                    r.Seconds("network", "connect_timeout_seconds", s.Online.ConnectTimeoutSeconds) &&
                    r.Seconds("network", "total_timeout_seconds", s.Online.TotalTimeoutSeconds) &&
                    r.String("promo", "tourist_skin", s.Promo.TouristSkin) &&
                    r.String("promo", "gems_1000", s.Promo.Gems1000) &&
                    r.String("promo", "gems_5000", s.Promo.Gems5000) &&
                    r.String("promo", "gems_and_points", s.Promo.GemsAndPoints) &&
                    r.String("promo", "compensation", s.Promo.Compensation) &&
                    r.String("promo", "dev_prestige_points", s.Promo.PrestigePointsPrefix) &&
                    r.String("promo", "dev_gems", s.Promo.GemsPrefix) && r.String("promo", "dev_gold", s.Promo.GoldPrefix) &&
                    r.String("promo", "dev_weapon_fragments", s.Promo.WeaponFragmentsPrefix) &&
                    r.String("promo", "dev_weapon_duplicates", s.Promo.WeaponDuplicatesPrefix) &&
                    r.String("promo", "dev_all_weapons", s.Promo.AllWeaponsWord) &&
                    r.String("promo", "dev_free_reset", s.Promo.FreeResetWord) &&
                    r.String("promo", "dev_candies", s.Promo.CandiesPrefix) &&
                    r.String("promo", "dev_reset_progress", s.Promo.ResetProgressWord) &&
                    r.Bool("events", "new_year", s.Seasonal.NewYearEnabled) &&
                    r.Whole("display", "frame_cap", MinFrameCap, MaxFrameCap, s.FrameCap);
    if (!ok) {
        error = r.Error;
        return false;
    }
    if (!s.Online.LeaderboardBaseUrl.empty() && s.Online.LeaderboardBaseUrl.back() != '/') {
        s.Online.LeaderboardBaseUrl += '/';
    }
    if (warnings) {
        *warnings = UnknownKeys(root);
    }
    out = std::move(s);
    return true;
}

bool BuildSettings::Load(const std::string& path, BuildSettings& out, std::string& error, std::string* warnings) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    // An empty file makes this insertion set failbit on `text`, but str() is then just empty and
    // parses as a table without keys.
    text << in.rdbuf();
    return Parse(text.str(), path, out, error, warnings);
}

void BuildSettings::ApplyEnvironment() {
    // A variable that is set but empty counts as not set and leaves the key from the file.
    if (const char* key = std::getenv(WriteKeyVariable); key && *key) {
        Online.LeaderboardWriteKey = key;
    }
}

// FrameCap is not handed over here, so whoever needs it has to read it from this object.
void BuildSettings::Install(engine::World& world) const {
    world.State<OnlineSettings>() = Online;
    world.State<LinkSettings>() = Links;
    world.State<PromoSettings>() = Promo;
    world.State<SeasonalSettings>() = Seasonal;
}
