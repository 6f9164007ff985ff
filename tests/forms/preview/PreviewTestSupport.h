// Helpers of the preview window's tests: waiting, and driving the modal window from inside.
#pragma once

#include "forms/TCF_Preview7.h"
#include "platform/reporting/viewer/ReportPageSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace korva::test {

inline bool waitUntil(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 120000);
}

/// Shows the window on report the way Execute does, without its modal loop.
inline void showPreview(TCF_Preview7& window, ReportInstance& report) {
    window.setSource(std::make_unique<ReportPageSource>(report));
    window.resize(1000, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

/// Once a modal preview window is active and `ready` holds, runs `act` on it and closes it
/// with Esc, the way a person would. For calls that show the window and return only when it
/// closes (Execute, Preview).
inline void whenShown(std::function<bool(TCF_Preview7&)> ready,
                      std::function<void(TCF_Preview7&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, ready, act] {
        auto* window = qobject_cast<TCF_Preview7*>(QApplication::activeModalWidget());
        const bool late = clock.hasExpired(120000);
        if (!window && !late)
            return;
        if (window && !window->isActiveWindow() && !late) {
            window->activateWindow();
            return;
        }
        if (!late && !ready(*window))
            return;
        timer->stop();
        timer->deleteLater();
        if (late) {
            // Close it anyway: a test must fail, not hang in the modal loop.
            ADD_FAILURE() << "the preview window never became ready";
            if (window)
                window->close();
            return;
        }
        act(*window);
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : window, Qt::Key_Escape);
    });
    timer->start();
}

} // namespace korva::test
