// Reading the module's SQL statements from their compiled-in files, one folder per dialect.
#include "StatementFile.h"

#include "platform/core/Errors.h"

#include <QFile>

namespace korva {

// Maps a dialect to its folder and reads a statement's whole file from the compiled-in resources
// as UTF-8.
QString dialectFolder(Dialect dialect) {
    switch (dialect) {
    case Dialect::Oracle:
        return QStringLiteral("oracle");
    case Dialect::PostgreSQL:
        return QStringLiteral("postgresql");
    case Dialect::SQLite:
        break;
    }
    return QStringLiteral("sqlite");
}

// For group reports, Oracle and Q_Legenda the path is :/sql/reports/oracle/Q_Legenda.sql. A file
// that cannot be opened throws with that path.
QString statementText(const QString& group, Dialect dialect, const QString& name) {
    const QString path =
        QStringLiteral(":/sql/%1/%2/%3.sql").arg(group, dialectFolder(dialect), name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("The module has no statement %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

} // namespace korva
