#include "plantdb/generator/SchemaScript.h"

#include <QFile>
#include <QRegularExpression>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

SchemaScript schemaScript(SchemaDialect dialect) {
    Q_UNUSED(dialect); // SQLite is the one dialect compiled in so far
    QFile file(u":/plantdb/schema/sqlite.sql"_s);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the plant schema script is not compiled into this program");
    const QString text = QString::fromUtf8(file.readAll());

    SchemaScript script;
    static const QRegularExpression schemaMarker(u"^--\\s*@schema\\s+(\\w+)\\s*$"_s);
    static const QRegularExpression createTable(u"^\\s*CREATE\\s+TABLE\\s+(?:\\w+\\.)?(\\w+)"_s,
                                                QRegularExpression::CaseInsensitiveOption);
    QString schema;
    bool inIndexes = false;
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed() == u"-- @indexes")
            inIndexes = true;
        if (const auto marker = schemaMarker.match(line); marker.hasMatch())
            schema = marker.captured(1);
        if (const auto table = createTable.match(line); table.hasMatch())
            script.schemaOfTable.insert(table.captured(1).toUpper(), schema);
        (inIndexes ? script.indexes : script.tables) += line + u'\n';
    }
    return script;
}

} // namespace korva::plantdb
