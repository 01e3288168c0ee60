#ifndef VELMORA_TEST_SUPPORT_VIRTUAL_DISPLAY_H
#define VELMORA_TEST_SUPPORT_VIRTUAL_DISPLAY_H

// A virtual X server (Xvfb) started for a test or a benchmark and ended with
// it. Header only: it needs nothing but the C library.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace velmora
{
namespace testing
{

//! A virtual X server of our own, on a display number it picks itself.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        Pid = fork();
        if (Pid == 0)
        {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (Pid < 0)
        {
            close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it accepts clients. Without
        // -noreset it resets when its last client leaves (a probe's
        // connection), and a client that comes during the reset is refused.
        char number[16] = {};
        ssize_t got = 0, n;
        while (got < 15 && (n = read(fds[0], number + got, 1)) == 1 && number[got] != '\n')
            ++got;
        close(fds[0]);
        if (got > 0)
            Name = std::string(":") + std::string(number, static_cast<size_t>(got));
    }
    ~VirtualDisplay()
    {
        if (Pid > 0)
        {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    //! ":N", empty when Xvfb did not start.
    const std::string& name() const { return Name; }

private:
    pid_t Pid = -1;
    std::string Name;
};

} // namespace testing
} // namespace velmora

#endif
