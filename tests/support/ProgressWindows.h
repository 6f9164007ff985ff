// Finding the progress window that a run shows, from a test.
#pragma once

#include <QApplication>
#include <QProgressDialog>

namespace korva::test {

/// The progress window on screen (a shown top-level progress dialog); null when none shows.
inline QProgressDialog* visibleProgressWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QProgressDialog*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace korva::test
