// The current company's logo, for the report headers.
#include "LoadCompanyLogo.h"

#include "QueryStatements.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

namespace korva {

std::optional<QImage> LoadCompanyLogo(Connection& connection) {
    try {
        Query query(connection);
        query.setText(queryStatement(connection.dialect(), QStringLiteral("LoadCompanyLogo")));
        query.open();
        if (query.isEmpty())
            return std::nullopt;
        const Field& logo = query.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.isNull())
            return std::nullopt;
        QImage picture;
        if (!picture.loadFromData(logo.asBytes(), "BMP"))
            return std::nullopt;
        return picture;
    } catch (...) {
        // A missing logo must never stop the report.
        return std::nullopt;
    }
}

} // namespace korva
