// Checks the driver tests share.
#include "DriverExpectations.h"

#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/Query.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

/// The rows from the current one on, and the field types after the last.
std::pair<QStringList, QStringList> readRows(Query& query) {
    QStringList rows;
    for (; !query.eof(); query.next()) {
        QStringList fields;
        for (int i = 0; i < query.fieldCount(); ++i)
            fields.append(query.field(i).asString());
        rows.append(fields.join(u'|'));
    }
    QStringList types;
    for (int i = 0; i < query.fieldCount(); ++i)
        types.append(dataTypeName(query.field(i).dataType()));
    return {rows, types};
}

} // namespace

QStringList expectStreamedRowsAsKept(Query& query) {
    query.setForwardOnly(false);
    query.open();
    const auto [kept, keptTypes] = readRows(query);
    query.setForwardOnly(true);
    query.open();
    const auto [streamed, streamedTypes] = readRows(query);
    EXPECT_EQ(streamed.size(), kept.size());
    EXPECT_EQ(streamed, kept);
    EXPECT_EQ(streamedTypes, keptTypes);
    query.close();
    return kept;
}

void expectExpressionTypes(Query& query, std::span<const ExpressionType> rows) {
    QStringList columns;
    for (const ExpressionType& row : rows)
        columns.append(QString::fromUtf8(row.expression) + u" AS C"_s +
                       QString::number(columns.size()));
    moduleFormatSettings() = FormatSettings::brazilian();
    query.setText(u"SELECT "_s + columns.join(u", "_s));
    query.open();
    ASSERT_EQ(query.fieldCount(), int(rows.size()));
    for (int i = 0; i < query.fieldCount(); ++i) {
        SCOPED_TRACE(rows[size_t(i)].expression);
        const Field& field = query.field(i);
        EXPECT_EQ(dataTypeName(field.dataType()), dataTypeName(rows[size_t(i)].type));
        EXPECT_EQ(field.asString(), QString::fromUtf8(rows[size_t(i)].text));
    }
}

QString expectDatabaseError(const std::function<void()>& action, const QString& words,
                            const QString& sqlStatePrefix, const QStringList& hidden) {
    try {
        action();
        ADD_FAILURE() << "no error; expected " << words.toStdString();
    } catch (const DatabaseError& error) {
        const QString message = error.message();
        EXPECT_TRUE(message.contains(words, Qt::CaseInsensitive)) << message.toStdString();
        EXPECT_TRUE(error.sqlState().startsWith(sqlStatePrefix)) << error.sqlState().toStdString();
        for (const QString& text : hidden)
            EXPECT_FALSE(message.contains(text)) << message.toStdString();
        EXPECT_EQ(message, message.trimmed());
        return message;
    }
    return {};
}

} // namespace korva::test
