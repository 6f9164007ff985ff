/*
 * Looks up tables and columns by name in a linear scan that ignores case; the first match wins.
 */
#include "plantdb/generator/PlantCatalog.h"

namespace korva::plantdb {

const CatalogColumn* CatalogTable::column(const QString& columnName) const {
    // The result points into the vector, so it is invalid once the vector reallocates or is
    // destroyed.
    for (const CatalogColumn& c : columns) {
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

const CatalogTable* PlantCatalog::table(const QString& schema, const QString& name) const {
    for (const CatalogTable& t : tables) {
        if (t.schema.compare(schema, Qt::CaseInsensitive) == 0 &&
            t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

} // namespace korva::plantdb
