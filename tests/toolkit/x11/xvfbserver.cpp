#include "xvfbserver.h"

#include "subprocess.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace VSTGUI::X11::Test
{

namespace
{

// Generous: under a sanitizer build with every core busy a server can take many seconds to come up.
constexpr int kStartTimeoutMs = 30000;

void stopServer(pid_t pid) noexcept
{
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
}

// Reads the display number Xvfb writes to its -displayfd pipe once it accepts connections.
std::optional<std::string> readDisplayNumber(int fd)
{
    std::string number;
    for (;;)
    {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, kStartTimeoutMs) <= 0)
            return std::nullopt;
        char c = 0;
        const auto got = read(fd, &c, 1);
        if (got <= 0)
            return std::nullopt;
        if (c == '\n')
            break;
        number.push_back(c);
    }
    if (number.empty())
        return std::nullopt;
    return ":" + number;
}

} // namespace

std::optional<XvfbServer> XvfbServer::start()
{
    const auto binary = findOnPath("Xvfb");
    if (!binary)
        return std::nullopt;

    std::array<int, 2> pipeFds{};
    if (pipe2(pipeFds.data(), O_CLOEXEC) != 0)
        return std::nullopt;
    const int readFd = pipeFds[0];
    const int writeFd = pipeFds[1];

    // The child gets the write end as fd 3 (not close-on-exec); every other fd of ours stays closed to it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeFd, 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> args{*binary, "-displayfd",   "3",       "-nolisten", "tcp", "-screen",
                                  "0",     "1600x1200x24", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(writeFd);
    if (rc != 0)
    {
        close(readFd);
        return std::nullopt;
    }
    auto display = readDisplayNumber(readFd);
    close(readFd);
    if (!display)
    {
        stopServer(pid);
        return std::nullopt;
    }
    return XvfbServer(pid, std::move(*display));
}

XvfbServer::XvfbServer(XvfbServer&& other) noexcept : pid(other.pid), name(std::move(other.name))
{
    other.pid = 0;
}

XvfbServer::~XvfbServer()
{
    if (pid > 0)
        stopServer(pid);
}

} // namespace VSTGUI::X11::Test
