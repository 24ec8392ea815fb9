#pragma once

#include <cstdint>
#include <string>

// The game's only way to report analytics events. Callers name the event; the World's analytics sink takes it.
// Each call first writes a developer log line with the event's name; a failing sink is logged under
// "[ANALYTICS Error] " and never reaches the caller.
class Analytics {
public:
    static constexpr const char* FunnelPrefix = "Funnel_";
    static constexpr const char* ErrorPrefix = "[ANALYTICS Error] ";

    // Sends the event under its own name.
    static void LogEvent(const std::string& name) noexcept;
    // Sends "Funnel_" + step.
    static void LogFunnel(const std::string& step) noexcept;
    // An event with its one parameter.
    static void LogEvent(const std::string& name, const std::string& parameterName,
                         const std::string& parameterValue) noexcept;

    // Whether destroying a block at level L reports the funnel step "Level_" + L: every 100th level once a
    // prestige was done or the best level is above 300, before that every 25th level and a few early ones.
    static bool IsFunnelLevel(std::int32_t level, bool donePrestige, std::int32_t topScore);
    // Sends "Funnel_Level_" + L when IsFunnelLevel holds for the progress record.
    static void LogLevelFunnel(std::int32_t level) noexcept;

private:
    static void Send(const std::string& name, const std::string& parameterName,
                     const std::string& parameterValue) noexcept;
};
