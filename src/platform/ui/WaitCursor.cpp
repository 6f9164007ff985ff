// The hourglass cursor for the lifetime of a scope.
#include "WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace korva {

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace korva
