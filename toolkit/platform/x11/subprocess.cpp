/*
 * Runs helper programs without a shell. findOnPath walks the PATH directories in order.
 * runCapturingOutput spawns argv[0] with its standard output on a pipe and its standard error on
 * /dev/null, reads the pipe to end of file, and then reaps the child. Two small owner types close
 * the descriptors and destroy the spawn actions on every return path.
 */
#include "subprocess.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace VSTGUI::X11
{

namespace
{

// Owns a file descriptor.
class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor) noexcept : fd(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { reset(); }

    int get() const noexcept { return fd; }
    void reset() noexcept
    {
        if (fd >= 0)
            close(fd);
        // Set to -1 so a later reset or the destructor does not close the same number again.
        fd = -1;
    }

private:
    int fd;
};

class SpawnActions
{
public:
    SpawnActions() noexcept { posix_spawn_file_actions_init(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }

    posix_spawn_file_actions_t* get() noexcept { return &actions; }

private:
    posix_spawn_file_actions_t actions{};
};

} // namespace

std::optional<std::string> findOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // A name containing a slash is a path rather than a PATH lookup and answers empty.
    if (path == nullptr || program.empty() || program.find('/') != std::string::npos)
        return std::nullopt;
    std::istringstream dirs(path);
    std::string dir;
    // Example: PATH "/usr/local/bin::/usr/bin" tries /usr/local/bin/zenity and then
    // /usr/bin/zenity, skipping the empty entry.
    while (std::getline(dirs, dir, ':'))
    {
        if (dir.empty())
            continue;
        auto candidate = dir + "/" + program;
        // The first executable match wins.
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> runCapturingOutput(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return std::nullopt;

    std::array<int, 2> pipeFds{};
    // O_CLOEXEC keeps both pipe ends out of the child; the copy that dup2 places on its stdout
    // does not carry the flag.
    if (pipe2(pipeFds.data(), O_CLOEXEC) != 0)
        return std::nullopt;
    FileDescriptor readEnd(pipeFds[0]);
    FileDescriptor writeEnd(pipeFds[1]);

    SpawnActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // Copied because posix_spawn wants non-const char pointers.
    std::vector<std::string> args(argv);
    std::vector<char*> rawArgs;
    rawArgs.reserve(args.size() + 1);
    for (auto& arg : args)
        rawArgs.push_back(arg.data());
    rawArgs.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn does not search PATH, so args[0] must already be a path, such as one answered by
    // findOnPath.
    if (posix_spawn(&pid, args[0].c_str(), actions.get(), nullptr, rawArgs.data(), environ) != 0)
        return std::nullopt;
    // Only once our write end is closed can read see end of file after the child exits; without
    // this the loop would block.
    writeEnd.reset();

    std::string output;
    std::array<char, 512> buffer{};
    for (;;)
    {
        const auto got = read(readEnd.get(), buffer.data(), buffer.size());
        // Interrupted reads are retried; any other read error ends the loop like end of file.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        output.append(buffer.data(), static_cast<std::size_t>(got));
    }

    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
            return std::nullopt;
    }
    // A child killed by a signal or exiting non-zero answers empty, whatever it printed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

} // namespace VSTGUI::X11
