#pragma once

#include <span>
#include <string>
#include <string_view>

// Appends one command in Redis's wire format (an array of bulk strings), ready to be sent as it is.
inline void AppendRedisCommand(std::string& wire, std::span<const std::string_view> command) {
    wire += '*';
    wire += std::to_string(command.size());
    wire += "\r\n";
    for (auto argument : command) {
        wire += '$';
        wire += std::to_string(argument.size());
        wire += "\r\n";
        wire.append(argument.data(), argument.size());
        wire += "\r\n";
    }
}
