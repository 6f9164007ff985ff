// Ctrl-C and SIGTERM as requests to stop the run, answered where the run can stop cleanly.
#include "Interruption.h"

#include <csignal>

namespace korva {

namespace {

volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void recordSignal(int number) {
    receivedSignal = number;
}

} // namespace

void catchInterruptions() {
    struct sigaction action {};
    action.sa_handler = &recordSignal;
    sigemptyset(&action.sa_mask);
    // The second signal takes the default action: a run that does not stop can still be ended.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int interruptionSignal() {
    return receivedSignal;
}

int interruptedExitStatus() {
    return 128 + receivedSignal;
}

void stopIfInterrupted() {
    if (receivedSignal != 0)
        throw RunInterrupted();
}

} // namespace korva
