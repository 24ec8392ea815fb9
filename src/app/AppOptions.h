#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the command line asks for.
struct AppOptions {
    bool Help = false;
    bool Version = false;
    bool Headless = false;
    std::string DataDir;
    std::string ConfigPath;
    int WindowWidth = 540;
    int WindowHeight = 960;
    // "-" reads the script from standard input.
    std::string ScriptPath;
    std::optional<std::uint64_t> Seed;
    // Save transfer: each runs on the store in the data folder instead of the game, and then exits.
    std::string ExportPath;
    std::string ImportPath;
    bool ListBackups = false;
    std::optional<std::int64_t> RestoreId;

    bool StoreAction() const { return !ExportPath.empty() || !ImportPath.empty() || ListBackups || RestoreId; }

    // False with `error` naming the offending argument.
    static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
    static std::string Usage();
};
