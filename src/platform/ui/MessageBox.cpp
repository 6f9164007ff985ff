// The module's message boxes: one OK button, a caption of the application's name.
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>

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

} // namespace

void showMessage(QWidget* parent, MessageKind kind, const QString& text) {
    if (presenter()) {
        presenter()(parent, kind, text);
        return;
    }
    QMessageBox box(iconOf(kind), QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    parent);
    box.exec();
}

MessagePresenter setMessagePresenter(MessagePresenter next) {
    return std::exchange(presenter(), std::move(next));
}

} // namespace korva
