#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/Platform.h"

namespace engine {

// The desktop platform: the system's preferred language and culture from SDL, links opened by the system's
// browser, log lines on stderr. The device id is the caller's (it keeps it in the store).
class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(std::string deviceId);

    std::string DeviceId() const override { return deviceId; }
    SystemLanguage GetSystemLanguage() const override { return language; }
    PlatformKind GetPlatformKind() const override { return PlatformKind::Desktop; }
    std::string CultureName() const override { return culture; }
    void Log(const std::string& line) override;
    // Only web links (http and https) are handed to the system; anything else is refused and logged.
    void OpenUrl(const std::string& url) override;
    // The desktop has no store review prompt.
    void RequestReview() override {}
    bool SetClipboardText(const std::string& text) override;
    std::optional<std::string> GetClipboardText() override;

    void SetDeviceId(std::string value) { deviceId = std::move(value); }
    // Also receives every log line (besides stderr) when set.
    void SetLogSink(std::function<void(const std::string&)> sink) { logSink = std::move(sink); }

    static SystemLanguage LanguageFromCode(std::string_view languageCode);
    // "ja" + "JP" gives "ja-JP"; no language gives "en-US".
    static std::string CultureFromLocale(std::string_view language, std::string_view country);
    static bool IsWebUrl(std::string_view url);

private:
    std::string deviceId;
    SystemLanguage language = SystemLanguage::English;
    std::string culture = "en-US";
    std::function<void(const std::string&)> logSink;
};

} // namespace engine
