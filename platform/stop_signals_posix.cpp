// Standard streams, stop signals and the grace timer, with POSIX calls only.
#include "platform/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

// The orderly end (teardown, closing the display) gets this long after a stop signal: 400
// ms, so that the process has ended, its exit included, within the half second the manual
// page promises.
constexpr long graceNanoseconds = 400000000;

volatile std::sig_atomic_t stopSignal = 0;
int wakePipe[2] = {-1, -1};
timer_t graceTimer{};
bool graceTimerMade = false;

// Only async-signal-safe calls from here on: write, timer_settime, _exit.
void requestStop(int signal)
{
    if (stopSignal != 0)
        return;
    stopSignal = signal;
    const int saved = errno;
    const char byte = 1;
    if (wakePipe[1] >= 0)
        (void)!write(wakePipe[1], &byte, 1);
    if (graceTimerMade) {
        itimerspec grace{};
        grace.it_value.tv_nsec = graceNanoseconds;
        timer_settime(graceTimer, 0, &grace, nullptr);
    }
    errno = saved;
}

void endAtOnce(int) { _exit(0); }

void handle(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a wait in progress ends on the signal
    sigaction(signal, &action, nullptr);
}

}  // namespace

void reopenClosedStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open gives the lowest free descriptor: this one, as those below it are open.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd)
            close(opened);
    }
}

void installStopSignals()
{
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;
    if (!graceTimerMade) {
        sigevent event{};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGALRM;
        graceTimerMade = timer_create(CLOCK_MONOTONIC, &event, &graceTimer) == 0;
    }
    handle(SIGALRM, endAtOnce);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        handle(signal, requestStop);
}

bool stopRequested() { return stopSignal != 0; }

int stopWakeFd() { return wakePipe[0]; }
