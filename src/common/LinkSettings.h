#pragma once

#include <string>

// Pages the game opens in the browser. They are settings of the build (the app reads them from its settings
// file); an empty address means the link is not offered. The defaults are the placeholder pages that
// config/deepdig.toml also names, so a game started without a settings file shows every button; a real build
// sets its own. World-wide.
struct LinkSettings {
    std::string PrivacyPolicyUrl = "https://deepdig.example/privacy";
    std::string StorePageUrl = "https://deepdig.example/store";
    std::string CommunityInviteUrl = "https://deepdig.example/community";
};
