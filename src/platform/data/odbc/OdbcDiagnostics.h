// The driver's own words for a failed ODBC call.
#pragma once

#include "platform/core/Errors.h"

#include <QString>
#include <QStringList>

namespace korva::odbc {

/// A DatabaseError from every diagnostic record of `handle` (of ODBC handle kind
/// `handleType`): "<context>: <message> [<SQLSTATE>]" for each record, on one line (no
/// context, no prefix). The
/// SQLSTATE is the first that is no warning. Every text of `secrets` is masked, so a driver
/// that echoes a password cannot leak it.
DatabaseError odbcError(short handleType, void* handle, const QString& context,
                        const QStringList& secrets = {}, const QString& statement = {});

/// `text` with each of `secrets` (compared without letter case) replaced by asterisks.
QString maskSecrets(QString text, const QStringList& secrets);

} // namespace korva::odbc
