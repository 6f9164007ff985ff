// Releasing a window once the current event is over.
#pragma once

#include <QObject>

namespace korva {

/// A deleter for std::unique_ptr that releases the object after the current event, as the
/// window framework's release does: a handler of the object may still be running.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

} // namespace korva
