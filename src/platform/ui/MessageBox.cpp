// The module's message boxes: one OK button, the caption of the window they belong to.
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <utility>

namespace korva {
namespace {

MessagePresenter& presenter() {
    static MessagePresenter current;
    return current;
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

/// The caption of the form the box belongs to; the program's name for a box without one.
QString captionFor(const QWidget* parent) {
    const QString caption = parent ? parent->window()->windowTitle() : QString();
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

} // namespace

void showMessage(QWidget* parent, MessageKind kind, const QString& text) {
    if (presenter()) {
        presenter()(parent, kind, text);
        return;
    }
    QMessageBox box(iconOf(kind), captionFor(parent), text, QMessageBox::Ok, parent);
    box.exec();
}

MessagePresenter setMessagePresenter(MessagePresenter next) {
    return std::exchange(presenter(), std::move(next));
}

} // namespace korva
