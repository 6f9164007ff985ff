// Reading a plant database file back: row counts and a digest of its content.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace korva::plantdb {

/// Rows of every catalog table ("SCHEMA.TABLE", count), in catalog order. Throws PlantDbError
/// when the file is missing or lacks a plant table.
std::vector<std::pair<QString, qint64>> sqliteRowCounts(const QString& path);

/// SHA-256 (hex) of the content of every catalog table except `skippedTables` ("SCHEMA.TABLE"):
/// the rows in primary-key order, each value with its storage class. Two databases with the
/// same rows have the same digest whatever their page layout. Throws PlantDbError.
QByteArray sqliteContentDigest(const QString& path, const QStringList& skippedTables = {});

} // namespace korva::plantdb
