// The named-parameter scanner over any SQL text: marks lie inside the text, in order, each a
// colon and its name, and every rewrite binds each name it writes.
#include "FuzzInput.h"
#include "platform/data/SqlParameters.h"

using namespace korva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString sql =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<SqlParameterMark> marks = scanSqlParameters(sql);
    qsizetype end = 0;
    for (const SqlParameterMark& mark : marks) {
        fuzz::require(mark.position >= end && mark.position + mark.length <= sql.size());
        fuzz::require(sql.at(mark.position) == u':' && mark.length == mark.name.size() + 1);
        end = mark.position + mark.length;
    }
    const QStringList names = sqlParameterNames(sql);
    for (const PlaceholderStyle& style : {PlaceholderStyle{QStringLiteral("?"), false},
                                          PlaceholderStyle{QStringLiteral("$"), true}}) {
        const RewrittenSql rewritten = rewriteSqlParameters(sql, style);
        for (const int index : rewritten.bindOrder)
            fuzz::require(index >= 0 && index < names.size());
    }
    return 0;
}
