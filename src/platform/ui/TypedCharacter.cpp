// The character a key press types, as a form's key-press handlers see it.
#include "TypedCharacter.h"

#include <QKeyEvent>

namespace korva {

std::optional<QChar> typedCharacter(const QKeyEvent& event) {
    const auto modifiers = event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const int key = event.key();
    if (modifiers & Qt::ControlModifier) {
        // The platform's text for Ctrl+letter differs (control code or the letter itself).
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QChar(char16_t(key - Qt::Key_A + 1));
        return std::nullopt;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(enterCharacter);
    case Qt::Key_Backspace:
        return QChar(char16_t(8));
    case Qt::Key_Escape:
        return QChar(char16_t(27));
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty() || text.at(0) < QChar(u' ') || text.at(0) == QChar(u'\x7f'))
        return std::nullopt;
    return text.at(0);
}

} // namespace korva
