// Replacement of every occurrence of a text.
#pragma once

#include <QString>

namespace korva {

/// text with every occurrence of oldText replaced by newText, left to right, without
/// overlaps; inserted text is never searched again. An empty oldText changes nothing.
QString ReplaceAll(const QString& text, const QString& oldText, const QString& newText);

} // namespace korva
