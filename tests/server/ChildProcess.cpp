/*
 * Runs a program for a test: the constructor builds its environment and arguments and spawns it,
 * ReadLine and ReadRest take its output from a pipe through a shared buffer, and Signal, Wait and
 * the destructor see to its end. The stored exit code links these last three: once it is set, the
 * process has been reaped and its pid is no longer signalled.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, const std::string& stderrPath) {
    // A map, so that an entry given by the caller replaces the inherited one of the same name
    // instead of standing beside it.
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        variables[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
    }
    for (const auto& text : environment) {
        const auto equals = text.find('=');
        if (equals + 1 == text.size()) {
            variables.erase(text.substr(0, equals));
        } else {
            variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    std::vector<std::string> envText;
    for (const auto& [name, value] : variables) {
        envText.push_back(name + "=" + value);
    }
    // Pointers are taken once envText is complete, since a growing vector would move its strings
    // and leave them dangling.
    std::vector<char*> envp;
    for (auto& text : envText) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);

    std::vector<std::string> argText{program};
    argText.insert(argText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : argText) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    int pipeFds[2];
    // With close-on-exec the child keeps just the copy that dup2 makes as its stdout. A stray
    // write end in any child would hold back the end of the output.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go too, or read would never report that the program closed
    // stdout.
    close(pipeFds[1]);
    stdoutFd = pipeFds[0];
    // A throwing constructor gets no destructor call, so the pipe is closed here.
    if (rc != 0) {
        close(stdoutFd);
        throw std::runtime_error("cannot start " + program);
    }
}

ChildProcess::~ChildProcess() {
    if (!exitCode) {
        kill(pid, SIGKILL);
        Wait(std::chrono::seconds(10));
    }
    close(stdoutFd);
}

// The buffer is searched before the clock is checked, so a line already received is returned even
// with a timeout of 0.
std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (const auto newline = buffered.find('\n'); newline != std::string::npos) {
            auto line = buffered.substr(0, newline);
            buffered.erase(0, newline + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd fd{stdoutFd, POLLIN, 0};
        // A timeout and an interrupted poll both go round again, and the deadline check above ends
        // the loop.
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char chunk[4096];
        const auto got = read(stdoutFd, chunk, sizeof chunk);
        if (got <= 0) {
            return std::nullopt;
        }
        buffered.append(chunk, static_cast<size_t>(got));
    }
}

// The timeout starts anew for each line. Output of "a\nb" comes back whole: "a\n" from the loop,
// then the unfinished "b" from the buffer.
std::string ChildProcess::ReadRest(std::chrono::milliseconds timeout) {
    std::string all;
    while (auto line = ReadLine(timeout)) {
        all += *line + "\n";
    }
    all += buffered;
    buffered.clear();
    return all;
}

void ChildProcess::Signal(int signal) {
    if (!exitCode) {
        kill(pid, signal);
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exitCode) {
        int status = 0;
        const auto done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // An exit with 3 gives 3; death by SIGKILL gives -9.
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        } else if (done < 0 && errno != EINTR) {
            exitCode = -1;
        } else if (std::chrono::steady_clock::now() > deadline) {
            return std::nullopt;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return exitCode;
}
