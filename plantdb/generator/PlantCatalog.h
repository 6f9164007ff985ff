// The tables and columns of the plant schema, as the schema script declares them.
#pragma once

#include <QString>

#include <vector>

namespace korva::plantdb {

struct CatalogColumn {
    QString name;
    QString declaredType;       ///< as written: "NUMBER(8,0)", "VARCHAR2(60)", "DATE", "BLOB"
    int primaryKeyPosition = 0; ///< 1-based position in the primary key; 0 when not part of it
};

struct CatalogTable {
    QString schema;
    QString name;
    std::vector<CatalogColumn> columns;

    const CatalogColumn* column(const QString& columnName) const;
    QString qualifiedName() const { return schema + u'.' + name; }
};

struct PlantCatalog {
    std::vector<CatalogTable> tables; ///< ordered by schema, then name

    /// The table of that schema and name (upper-case match); null when there is none.
    const CatalogTable* table(const QString& schema, const QString& name) const;
};

} // namespace korva::plantdb
