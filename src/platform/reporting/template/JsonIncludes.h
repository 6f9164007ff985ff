// Reads a JSON file whose objects may include other files, remembering where each part came from.
#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>

namespace korva {

/// A JSON document with every include resolved, and the file each part of it came from.
struct ResolvedJson {
    QJsonObject root;
    /// Element path ("bands.detail.elements[2]") -> file that supplied it; "" is the top file.
    QMap<QString, QString> origins;

    /// The file that supplied the value at path: the longest recorded prefix.
    QString fileOf(const QString& path) const;
};

/// Resolves includes: an object {"include": "other.json", ...} is replaced by the other file's
/// content (a path relative to the including file) with the remaining keys merged over it;
/// inside an array, an include of a file holding an array splices its items in place.
/// Merging is deep for objects; any other value replaces, and null removes the key.
/// Throws TemplateError for unreadable files, bad JSON and include cycles.
ResolvedJson resolveJsonFile(const QString& fileName);
/// The same for a document held in memory; includes are relative to fileName's folder.
ResolvedJson resolveJsonData(const QByteArray& data, const QString& fileName);

/// Merges overrides into base as described above.
QJsonObject mergeJson(QJsonObject base, const QJsonObject& overrides);

} // namespace korva
