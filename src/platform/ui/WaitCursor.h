// The hourglass cursor for the lifetime of a scope.
#pragma once

namespace korva {

/// Shows the hourglass while alive; the previous cursor comes back however the scope ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace korva
