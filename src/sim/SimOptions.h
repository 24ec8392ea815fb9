#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The command line of deepdig-sim.
struct SimOptions {
    std::string Strategy = "greedy";
    std::int64_t Minutes = 24 * 60; // --days D sets D days of minutes
    std::vector<std::uint64_t> Seeds{1};
    std::string OutputDir = "sim-out";
    int Jobs = 1;
    bool Progress = true;

    // Reads the arguments after the program name; false with `error` on a bad one.
    static bool Parse(const std::vector<std::string>& args, SimOptions& out, std::string& error);
    static const char* Usage();
};
