/*
 * Keeps the latest quit signal in one atomic number, which the handler sets and the game loop
 * polls, so quitting and saving run as ordinary code.
 */
#include "app/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace app {

namespace {

std::atomic<int> gSignal{0};

// Only stores the number, since little else is allowed inside a signal handler.
extern "C" void OnQuitSignal(int signal) { gSignal.store(signal); }

} // namespace

void CatchQuitSignals() {
    struct sigaction quit {};
    quit.sa_handler = OnQuitSignal;
    sigemptyset(&quit.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &quit, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal : {SIGXFSZ, SIGPIPE}) sigaction(signal, &ignore, nullptr);
}

bool QuitSignalled() { return gSignal.load() != 0; }

int QuitSignal() { return gSignal.load(); }

} // namespace app
