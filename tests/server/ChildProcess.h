#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started for a test, with stdout on a pipe and stderr in a file. The destructor kills it.
class ChildProcess {
public:
    // `environment` entries ("NAME=value") are added to this process's environment; entries "NAME=" with no
    // value remove NAME.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& stderrPath);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // The next stdout line, or nothing when the program closed stdout or the time ran out.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    // Everything left on stdout until the program closes it.
    std::string ReadRest(std::chrono::milliseconds timeout);

    void Signal(int signal);
    // The exit code once the program ended (-signal when killed), or nothing when it still runs after `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout);
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
    int stdoutFd = -1;
    std::string buffered;
    std::optional<int> exitCode;
};
