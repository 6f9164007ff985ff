// The module's message boxes: one OK button, the caption of the window they belong to.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace korva {

enum class MessageKind { Plain, Information, Warning, Error };

/// Shows text in a modal box of the given kind with a single OK button, titled with the caption
/// of parent's window (the program's name when there is none).
void showMessage(QWidget* parent, MessageKind kind, const QString& text);
inline void showPlainMessage(QWidget* parent, const QString& text) {
    showMessage(parent, MessageKind::Plain, text);
}
inline void showInformation(QWidget* parent, const QString& text) {
    showMessage(parent, MessageKind::Information, text);
}
inline void showWarning(QWidget* parent, const QString& text) {
    showMessage(parent, MessageKind::Warning, text);
}
/// The standard error box of the window framework.
inline void showError(QWidget* parent, const QString& text) {
    showMessage(parent, MessageKind::Error, text);
}

/// Receives every message instead of the modal box (tests capture them this way).
using MessagePresenter =
    std::function<void(QWidget* parent, MessageKind kind, const QString& text)>;
/// Replaces the presenter and returns the previous one; an empty presenter restores the box.
MessagePresenter setMessagePresenter(MessagePresenter presenter);

} // namespace korva
