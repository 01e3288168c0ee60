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

//! Standard error's content when it has been sent into a regular file.
void copyCapturedStderr()
{
    struct stat st;
    if (fstat(STDERR_FILENO, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const int fd = open("/proc/self/fd/2", O_RDONLY);
    if (fd < 0)
        return;
    say("\n--- standard error, as captured ---\n");
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof(buffer))) > 0)
    {
        ssize_t ignored = write(STDOUT_FILENO, buffer, static_cast<size_t>(n));
        (void)ignored;
    }
    close(fd);
}

void report(int sig)
{
    say("\n*** fatal signal ");
    say(strsignal(sig));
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
