#include "scenes/BuildSettings.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <toml++/toml.h>

#include "engine/core/World.h"

namespace {

bool IsWebUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

class Reader {
public:
    Reader(const toml::table& root, const std::string& source) : root(root), source(source) {}

    std::string Error;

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
    bool Seconds(const char* section, const char* key, double& out) {
        const toml::node* node = Find(section, key);
        if (!node) {
            return true;
        }
        std::optional<double> v = node->value<double>();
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
        if (!node->is_integer() || !v || *v < low || *v > high) {
            Error = Where(section, key) + " must be a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high);
            return false;
        }
        out = static_cast<int>(*v);
        return true;
    }

private:
    const toml::node* Find(const char* section, const char* key) const {
        const toml::table* table = root[section].as_table();
        return table ? table->get(key) : nullptr;
    }
    std::string Where(const char* section, const char* key) const { return source + ": [" + section + "] " + key; }
    const toml::table& root;
    const std::string& source;
};

// Keys this build knows, by section.
constexpr const char* Known[][5] = {
    {"links", "privacy_policy", "store_page", "community_invite", nullptr},
    {"leaderboard", "base_url", "write_key", nullptr, nullptr},
    {"analytics", "url", nullptr, nullptr, nullptr},
    {"time", "server_url", nullptr, nullptr, nullptr},
    {"network", "connect_timeout_seconds", "total_timeout_seconds", nullptr, nullptr},
    {"display", "frame_cap", nullptr, nullptr, nullptr},
};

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
                for (int i = 1; i < 5 && known[i]; ++i) {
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
    BuildSettings s = out;
    Reader r(root, sourceName);
    const bool ok = r.Url("links", "privacy_policy", s.Links.PrivacyPolicyUrl, true) &&
                    r.Url("links", "store_page", s.Links.StorePageUrl, true) &&
                    r.Url("links", "community_invite", s.Links.CommunityInviteUrl, true) &&
                    r.Url("leaderboard", "base_url", s.Online.LeaderboardBaseUrl, false) &&
                    r.String("leaderboard", "write_key", s.Online.LeaderboardWriteKey) &&
                    r.Url("analytics", "url", s.Online.AnalyticsUrl, true) &&
                    r.Url("time", "server_url", s.TimeServerUrl, false) &&
                    r.Seconds("network", "connect_timeout_seconds", s.Online.ConnectTimeoutSeconds) &&
                    r.Seconds("network", "total_timeout_seconds", s.Online.TotalTimeoutSeconds) &&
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
    text << in.rdbuf();
    return Parse(text.str(), path, out, error, warnings);
}

void BuildSettings::ApplyEnvironment() {
    if (const char* key = std::getenv(WriteKeyVariable); key && *key) {
        Online.LeaderboardWriteKey = key;
    }
}

void BuildSettings::Install(engine::World& world) const {
    world.State<OnlineSettings>() = Online;
    world.State<LinkSettings>() = Links;
}
