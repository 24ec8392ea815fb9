/*
 * Runs a program as a child of the test process and lets the test read its standard output line by
 * line under a deadline. The constructor builds the environment and argument arrays, starts the
 * child with a pipe on its stdout, and keeps the pid and the read end of the pipe for the other
 * methods. ReadLine carries bytes left over after a newline from one call to the next. Two static
 * helpers need no object: one picks a TCP port to hand to a server, the other probes whether Redis
 * is up on a port.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A program started by a test with its stdout on a pipe and its stderr in a file; killed when the object goes.
class ServiceProcess {
public:
    ServiceProcess(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& extraEnvironment, const std::string& stderrPath) {
        // The caller's entries win over inherited ones: with PATH=/bin inherited and PATH=/x
        // passed, only PATH=/x reaches the child.
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            // The '=' stays in the name so that an inherited PORT is not dropped because of an
            // extra PORT_MAX=1.
            const std::string name = entry.substr(0, entry.find('=') + 1);
            bool replaced = false;
            for (const auto& extra : extraEnvironment) {
                replaced = replaced || extra.rfind(name, 0) == 0;
            }
            if (!replaced) {
                env.push_back(entry);
            }
        }
        env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
        // posix_spawn wants arrays of char* closed by a null pointer. The pointers lead into env
        // and args, so neither vector may change once they are taken.
        std::vector<char*> envp;
        for (auto& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        std::vector<std::string> args{program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);

        int fds[2];
        // O_CLOEXEC keeps both pipe ends out of the child; the copy made by dup2 below lacks the
        // flag and stays open there as stdout.
        if (pipe2(fds, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its write end, or read would never report end of file after the
        // child exits.
        close(fds[1]);
        out = fds[0];
        if (rc != 0) {
            // The destructor does not run when a constructor throws, so the read end is closed
            // here.
            close(out);
            throw std::runtime_error("cannot start " + program);
        }
    }

    ~ServiceProcess() {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(out);
    }

    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // The next line the program prints, or nothing when it closed stdout or the time ran out.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            // Buffered text is searched before the clock and the pipe: after one read of "a\nb\n",
            // the second call returns "b" even with a timeout of 0.
            if (const auto newline = buffered.find('\n'); newline != std::string::npos) {
                std::string line = buffered.substr(0, newline);
                buffered.erase(0, newline + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return std::nullopt;
            }
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char chunk[1024];
            const auto n = read(out, chunk, sizeof chunk);
            if (n <= 0) {
                return std::nullopt;
            }
            buffered.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Whether the program has ended.
    bool Ended() {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) == pid;
    }

    // A port on 127.0.0.1 that was free a moment ago.
    static int FreePort() {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port in address is 0, which asks the kernel to choose one; getsockname reads back
        // its choice.
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            if (fd >= 0) {
                close(fd);
            }
            throw std::runtime_error("no free port");
        }
        close(fd);
        return ntohs(address.sin_port);
    }

    // Whether a Redis server answers PING on 127.0.0.1:port.
    static bool RedisAnswers(int port) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return false;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        bool ok = false;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            send(fd, "PING\r\n", 6, MSG_NOSIGNAL) == 6) {
            pollfd p{fd, POLLIN, 0};
            char reply[16] = {};
            // The reply must start within 500 ms. The last byte of the zeroed buffer is never
            // written, so the text stays null-terminated.
            ok = poll(&p, 1, 500) > 0 && recv(fd, reply, sizeof reply - 1, 0) > 0 &&
                 std::string(reply).rfind("+PONG", 0) == 0;
        }
        close(fd);
        return ok;
    }

private:
    pid_t pid = -1;
    int out = -1;
    std::string buffered;
};
