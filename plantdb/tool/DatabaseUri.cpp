/*
 * Recognises a database by its URI prefix alone, matched with case; whether the file or server
 * exists is left to whoever opens it.
 */
#include "plantdb/tool/DatabaseUri.h"

#include "plantdb/runtime/PlantDbError.h"

using namespace Qt::StringLiterals;

namespace korva::plantdb {

QString DatabaseUri::displayName() const {
    return kind == Kind::Sqlite ? target : u"the PostgreSQL database"_s;
}

DatabaseUri parseDatabaseUri(const QString& text) {
    if (text.startsWith(u"sqlite:"_s)) {
        // Dropping the seven characters of the prefix turns sqlite:data/plant.db into
        // data/plant.db.
        const QString path = text.mid(7);
        if (path.isEmpty())
            throw PlantDbError(u"the database URI sqlite: names no file"_s);
        return {DatabaseUri::Kind::Sqlite, path};
    }
    if (text.startsWith(u"postgresql://"_s) || text.startsWith(u"postgres://"_s))
        return {DatabaseUri::Kind::PostgreSql, text};
    throw PlantDbError(u"unknown database URI: expected sqlite:PATH or postgresql://..."_s);
}

} // namespace korva::plantdb
