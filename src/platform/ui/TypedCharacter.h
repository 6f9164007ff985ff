// The character a key press types, as a form's key-press handlers see it.
#pragma once

#include <QChar>

#include <optional>

class QKeyEvent;

namespace korva {

inline constexpr char16_t enterCharacter = 13;

/// The character that key types: printable text, Enter (13), Backspace (8), Esc (27) and
/// Ctrl+letter as its control code (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24). Nothing for keys that
/// type no character (arrows, Delete, function keys, Alt combinations).
std::optional<QChar> typedCharacter(const QKeyEvent& event);

} // namespace korva
