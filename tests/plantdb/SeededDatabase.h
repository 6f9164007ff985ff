// A small plant database seeded once for the tests that only read it.
#pragma once

#include "platform/data/sqlite/SqliteHandles.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace korva::plantdb::test {

inline const QString testRolePassword = QStringLiteral("K7Q2M9X4B8R1T6W3Z5N0P2L4V8C1D");

/// Path of a database seeded with 1,500 weighings, seed 7, ending 2024-03-15, and the test
/// role password; made on first use, removed at exit.
const QString& seededDatabasePath();

using TestDatabase = sqlite::DatabaseHandle;

/// A new connection to the file as the module opens one: schemas attached and the plant's
/// functions registered for `user`.
TestDatabase openPlantConnection(const QString& path,
                                 const QString& user = QStringLiteral("KORVA_DEMO"));

/// The first column of the first row (an invalid QVariant for null or no row), with the
/// binds as ?1, ?2...: qlonglong, double, QString or QByteArray. Throws std::runtime_error with
/// SQLite's message.
QVariant queryValue(sqlite3* db, const QString& sql, const QVariantList& binds = {});

} // namespace korva::plantdb::test
