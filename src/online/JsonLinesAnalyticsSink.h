#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/AnalyticsSink.h"
#include "online/AnalyticsPrerequisites.h"

namespace engine {
class World;
}

// Appends each event as one JSON object per line to "analytics.jsonl" in the data directory:
//   {"time":"2026-12-23T12:00:00+00:00","name":"Funnel_Init","param":"","value":""}
// The time is the World's local clock. A failing disk is logged under "[ANALYTICS Error] " (once until a line
// is written again) and never thrown.
class JsonLinesAnalyticsSink : public engine::AnalyticsSink, public AnalyticsPrerequisites {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    JsonLinesAnalyticsSink(std::filesystem::path dataDirectory, engine::World& world);

    void Send(const std::string& name, const std::string& parameterName, const std::string& parameterValue) override;
    std::optional<std::string> CheckPrerequisites() override;

    const std::filesystem::path& FilePath() const { return path; }

    // A JSON string literal, quotes included; bytes that are not UTF-8 become U+FFFD.
    static std::string JsonString(std::string_view text);
    static std::string JsonLine(std::string_view time, std::string_view name, std::string_view parameterName,
                                std::string_view parameterValue);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    bool Append(const std::string& line, std::string& error);
    void ReportFailure(const std::string& error);

    std::filesystem::path path;
    engine::World& world;
    std::unique_ptr<std::FILE, FileCloser> file;
    bool failing = false;
};
