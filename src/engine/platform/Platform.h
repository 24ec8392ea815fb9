#pragma once

#include <optional>
#include <string>

namespace engine {

enum class SystemLanguage { English, Japanese, Korean, Other };
enum class PlatformKind { Desktop, Android, IPhone, Headless };

// Device facts and side effects that belong to the operating system.
class Platform {
public:
    virtual ~Platform() = default;
    virtual std::string DeviceId() const = 0;
    virtual SystemLanguage GetSystemLanguage() const = 0;
    virtual PlatformKind GetPlatformKind() const = 0;
    // Culture name such as "en-US" or "de-DE"; decides the decimal separator of numbers on screen.
    virtual std::string CultureName() const = 0;
    virtual void Log(const std::string& line) = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void RequestReview() = 0;
    // The system clipboard's text. Setting returns false when the system refused; reading gives nothing when
    // the clipboard holds no text or cannot be read.
    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual std::optional<std::string> GetClipboardText() = 0;
};

} // namespace engine
