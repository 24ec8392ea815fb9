#pragma once

#include <string>

// Pages the game opens in the browser. They are settings of the build (the app reads them from its settings
// file); an empty address means the link is not offered. World-wide.
struct LinkSettings {
    std::string PrivacyPolicyUrl;
    std::string StorePageUrl;
    std::string CommunityInviteUrl;
};
