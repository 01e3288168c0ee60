// Linked into every test program: a test that dies of a signal says where.
//
// ctest shows what a test printed, but a test that captures its standard
// error into a file (gtest's CaptureStderr, as the whole-game runs do) loses
// what was written there, glibc's and the C++ runtime's last words included,
// when it dies before reading it back. The handler copies that file to
// standard output, then writes the dying thread's call stack there, and
// lets the signal end the program as it would have.
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace
{
void say(const char* text)
{
    ssize_t ignored = write(STDOUT_FILENO, text, std::strlen(text));
    (void)ignored;
}

//! Standard error's content when it has been sent into a regular file of
//! its own (not the file standard output goes to as well), as far as it
//! reached when the signal came.
void copyCapturedStderr()
{
    struct stat err, out;
    if (fstat(STDERR_FILENO, &err) != 0 || !S_ISREG(err.st_mode))
        return;
    if (fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == err.st_dev && out.st_ino == err.st_ino)
        return;
    const int fd = open("/proc/self/fd/2", O_RDONLY);
    if (fd < 0)
        return;
    say("\n--- standard error, as captured ---\n");
    char buffer[4096];
    off_t left = err.st_size;
    while (left > 0)
    {
        const ssize_t n = read(fd, buffer, left < static_cast<off_t>(sizeof(buffer)) ? static_cast<size_t>(left) : sizeof(buffer));
        if (n <= 0)
            break;
        ssize_t ignored = write(STDOUT_FILENO, buffer, static_cast<size_t>(n));
        (void)ignored;
        left -= n;
    }
    close(fd);
}

const char* signalName(int sig)
{
    switch (sig)
    {
    case SIGABRT:
        return "SIGABRT";
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "?";
    }
}

void report(int sig)
{
    // Should the report itself hang (a lock the dying thread held), the
    // alarm ends the program all the same.
    alarm(10);
    say("\n*** fatal signal ");
    say(signalName(sig));
    say(" ***\n");
    copyCapturedStderr();
    say("--- call stack ---\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDOUT_FILENO);
    // The handler was reset on entry: the signal now ends the program.
    raise(sig);
}

struct Install
{
    Install()
    {
        // backtrace loads its unwinder on first use, which must not happen
        // inside the handler.
        void* warm[1];
        backtrace(warm, 1);
        struct sigaction action;
        std::memset(&action, 0, sizeof(action));
        action.sa_handler = report;
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        {
            struct sigaction old;
            // A handler already there (a sanitizer's) keeps the signal.
            if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
                sigaction(sig, &action, nullptr);
        }
    }
} install;
} // namespace
