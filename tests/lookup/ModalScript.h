// Drives a modal dialog from inside its own event loop.
#pragma once

#include <QPointer>
#include <QTimer>

#include <functional>

class QDialog;

namespace korva::test {

/// Runs `script` once `dialog` shows (and is the active window), from inside the dialog's
/// modal loop. A dialog that the script leaves open is rejected, so a test never hangs.
class ModalScript {
public:
    ModalScript(QDialog& dialog, std::function<void()> script);

    bool ran() const { return m_ran; }
    /// The script ended with the dialog still open.
    bool leftOpen() const { return m_leftOpen; }

private:
    void poll();

    QPointer<QDialog> m_dialog;
    std::function<void()> m_script;
    QTimer m_timer;
    bool m_ran = false;
    bool m_leftOpen = false;
};

} // namespace korva::test
