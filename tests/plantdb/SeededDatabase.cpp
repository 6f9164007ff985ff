#include "SeededDatabase.h"

#include "PlantTestDatabase.h"
#include "plantdb/runtime/SqlitePlantFunctions.h"

#include <stdexcept>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace korva::plantdb::test {

const QString& seededDatabasePath() {
    return korva::test::seededPlantFile({1500, 7, QDate(2024, 3, 15)}, testRolePassword);
}

TestDatabase openPlantConnection(const QString& path, const QString& user) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    TestDatabase db(raw);
    if (rc != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(raw));
    initialisePlantConnection(raw, user);
    return db;
}

QVariant queryValue(sqlite3* db, const QString& sql, const QVariantList& binds) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    const sqlite::StatementHandle statement(raw);
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& value = binds.at(i);
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            sqlite3_bind_int64(raw, i + 1, value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(raw, i + 1, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            sqlite3_bind_blob(raw, i + 1, bytes.constData(), static_cast<int>(bytes.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(raw, i + 1, text.constData(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
            break;
        }
        default:
            sqlite3_bind_null(raw, i + 1);
        }
    }
    const int rc = sqlite3_step(raw);
    if (rc == SQLITE_DONE)
        return {};
    if (rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
    switch (sqlite3_column_type(raw, 0)) {
    case SQLITE_INTEGER:
        return qlonglong{sqlite3_column_int64(raw, 0)};
    case SQLITE_FLOAT:
        return sqlite3_column_double(raw, 0);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(raw, 0)),
                          sqlite3_column_bytes(raw, 0));
    default:
        return {};
    }
}

} // namespace korva::plantdb::test
