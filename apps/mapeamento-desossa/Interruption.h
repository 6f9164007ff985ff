// Ctrl-C and SIGTERM as requests to stop the run, answered where the run can stop cleanly.
#pragma once

#include "platform/core/Errors.h"

namespace korva {

/// The run stopped because the program was asked to end.
class RunInterrupted : public SilentAbort {
public:
    const char* what() const noexcept override { return "interrupted"; }
};

/// From now on SIGINT and SIGTERM are recorded instead of ending the program, so that the run
/// stops at its next check and leaves no partial output; a second one ends it at once.
void catchInterruptions();
/// The signal received, 0 for none.
int interruptionSignal();
/// The exit status for the signal received: 128 plus its number (130 for SIGINT).
int interruptedExitStatus();
/// Throws RunInterrupted when a signal was received.
void stopIfInterrupted();

} // namespace korva
