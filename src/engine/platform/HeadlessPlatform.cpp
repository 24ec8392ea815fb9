#include "engine/platform/HeadlessPlatform.h"

#include <cstdio>

namespace engine {

HeadlessPlatform::HeadlessPlatform()
    : logSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }) {}

void HeadlessPlatform::Log(const std::string& line) {
    // Bounded so that a chatty fault cannot grow memory without end.
    if (LogLines.size() < 10000) {
        LogLines.push_back(line);
    }
    if (logSink) {
        logSink(line);
    }
}

} // namespace engine
