#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {

// Device facts that are simply set: used headless, by tests and by the automation runner.
// Log lines go to the sink (stderr by default) and are kept for inspection.
class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform();
    std::string DeviceId() const override { return deviceId; }
    SystemLanguage GetSystemLanguage() const override { return language; }
    PlatformKind GetPlatformKind() const override { return kind; }
    std::string CultureName() const override { return culture; }
    void Log(const std::string& line) override;
    void OpenUrl(const std::string& url) override { OpenedUrls.push_back(url); }
    void RequestReview() override { ++ReviewRequests; }
    // A clipboard of its own, so that copy and paste work the same without a desktop.
    bool SetClipboardText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    std::optional<std::string> GetClipboardText() override { return clipboard; }

    void SetDeviceId(std::string value) { deviceId = std::move(value); }
    void SetSystemLanguage(SystemLanguage value) { language = value; }
    void SetPlatformKind(PlatformKind value) { kind = value; }
    void SetCultureName(std::string value) { culture = std::move(value); }
    // Replaces where log lines go; an empty function keeps them only in LogLines.
    void SetLogSink(std::function<void(const std::string&)> sink) { logSink = std::move(sink); }

    std::vector<std::string> LogLines;
    std::vector<std::string> OpenedUrls;
    int ReviewRequests = 0;

private:
    std::string deviceId = "headless-device";
    SystemLanguage language = SystemLanguage::English;
    PlatformKind kind = PlatformKind::Headless;
    std::string culture = "en-US";
    std::function<void(const std::string&)> logSink;
    std::optional<std::string> clipboard;
};

} // namespace engine
