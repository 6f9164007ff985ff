#include "plantdb/postgresql/PostgresInspection.h"

#include "plantdb/postgresql/PgConnection.h"
#include "plantdb/runtime/PlantDbError.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

std::vector<std::pair<QString, qint64>> postgresRowCounts(const QString& uri) {
    PgConnection connection(uri);
    // One text value keeps PgConnection small: the tables as "schema.table" lines.
    const QString tables = QString::fromUtf8(connection.value(
        u"SELECT string_agg(quote_ident(table_schema) || '.' || quote_ident(table_name), E'\\n'"
        u" ORDER BY upper(table_schema), upper(table_name))"
        u" FROM information_schema.tables WHERE table_type = 'BASE TABLE'"
        u" AND table_schema IN ('korva', 'korva_fis', 'korva_mat', 'korva_pcp', 'korva_pec')"_s));
    if (tables.isEmpty())
        throw PlantDbError(u"the database holds no plant schema (run plantdb seed first)"_s);
    std::vector<std::pair<QString, qint64>> counts;
    for (const QString& table : tables.split(u'\n')) {
        const qint64 count = connection.value(u"SELECT count(*) FROM "_s + table).toLongLong();
        counts.emplace_back(table.toUpper(), count);
    }
    return counts;
}

} // namespace korva::plantdb
