// Date-times as databases write them in text: "YYYY-MM-DD HH:MM:SS".
#pragma once

#include "platform/core/DateTime.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace korva {

/// "YYYY-MM-DD HH:MM:SS", with ".zzz" only when there are milliseconds; a date with no time
/// gives "YYYY-MM-DD 00:00:00".
QByteArray databaseDateTimeText(DateTime value);

/// Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]" (also with 'T' for the blank); nothing
/// for any other text or a date that does not exist.
std::optional<DateTime> parseDatabaseDateTime(QByteArrayView text);

} // namespace korva
