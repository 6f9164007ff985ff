// Acting on a modal window from inside its own event loop, as a user would.
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace korva::test {

/// Watches for a modal window of class className; once one is active, runs action on it
/// (from within the window's own event loop) and stops watching. The action is expected to
/// close the window. Call before the code that opens the window; the watch ends when the
/// returned timer goes.
[[nodiscard]] std::unique_ptr<QTimer> whenModalWidget(const char* className,
                                                      std::function<void(QWidget&)> action);

template <typename Window>
[[nodiscard]] std::unique_ptr<QTimer> whenModal(std::function<void(Window&)> action) {
    return whenModalWidget(
        Window::staticMetaObject.className(),
        [action = std::move(action)](QWidget& w) { action(static_cast<Window&>(w)); });
}

} // namespace korva::test
