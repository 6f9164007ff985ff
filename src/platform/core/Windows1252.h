// The Windows-1252 code page ("ANSI" on Western Windows), independent of the Qt build.
#pragma once

#include <QByteArray>
#include <QString>

namespace korva {

/// Encodes text in Windows-1252; a character the code page lacks becomes '?', as Windows
/// writes it.
QByteArray toWindows1252(const QString& text);
/// Decodes Windows-1252 bytes (the five unassigned bytes map to the same control codes).
QString fromWindows1252(const QByteArray& bytes);

} // namespace korva
