// Typing of SQLite result columns by their declared type.
#include "platform/data/sqlite/SqliteColumnType.h"

#include <QByteArray>
#include <QList>

namespace korva::sqlite {

namespace {

/// The numbers inside the parentheses of "NAME(a, b)"; missing ones are 0.
void readArguments(const QByteArray& declared, int& first, int& second) {
    first = 0;
    second = 0;
    // Without parentheses, or with an unclosed one, both numbers stay 0, which callers read as
    // "not given".
    const qsizetype open = declared.indexOf('(');
    const qsizetype close = declared.indexOf(')', open);
    if (open < 0 || close < 0)
        return;
    const QList<QByteArray> parts = declared.mid(open + 1, close - open - 1).split(',');
    // "VARCHAR2(40 CHAR)": only the leading number counts.
    first = parts.value(0).trimmed().split(' ').value(0).toInt();
    // toInt() gives 0 for absent or non-numeric text, so "NUMBER(10,2)" yields 10 and 2, and
    // "NUMBER(10)" yields 10 and 0.
    second = parts.value(1).trimmed().toInt();
}

// Matches a whole type name: it must end the text or be followed by "(" or a blank. "DATE"
// therefore does not match "DATETIME", which needs its own test. `declared` must already be upper
// case.
bool hasPrefix(const QByteArray& declared, const char* name) {
    if (!declared.startsWith(name))
        return false;
    const qsizetype length = qsizetype(qstrlen(name));
    return declared.size() == length || declared[length] == '(' || declared[length] == ' ';
}

} // namespace

ColumnDescription sqliteColumnType(QByteArrayView declaredType) {
    const QByteArray declared = declaredType.toByteArray().trimmed().toUpper();
    ColumnDescription column;
    int first = 0;
    int second = 0;
    readArguments(declared, first, second);
    if (hasPrefix(declared, "NUMBER") || hasPrefix(declared, "NUMERIC") ||
        hasPrefix(declared, "DECIMAL")) {
        column.precision = first;
        column.scale = second;
        // A bare "NUMBER" has precision 0 and so becomes FmtBCD, as does "NUMBER(19)";
        // "NUMBER(18)" is still BCD.
        column.type = second == 0 && first >= 1 && first <= 18 ? DataType::BCD : DataType::FmtBCD;
    } else if (hasPrefix(declared, "DATE") || hasPrefix(declared, "DATETIME") ||
               hasPrefix(declared, "TIMESTAMP")) {
        column.type = DataType::DriverDateTime;
    } else if (declared.contains("INT")) {
        column.type = DataType::Int64;
    } else if (declared.contains("CHAR") || declared.contains("CLOB") ||
               declared.contains("TEXT")) {
        column.type = DataType::String;
        // The size is 0 when no length is declared, as in "TEXT".
        column.size = first;
    } else if (declared.contains("BLOB") || hasPrefix(declared, "RAW") ||
               hasPrefix(declared, "BYTEA")) {
        column.type = DataType::Bytes;
    } else if (declared.contains("REAL") || declared.contains("FLOA") ||
               declared.contains("DOUB")) {
        column.type = DataType::Double;
    }
    return column;
}

} // namespace korva::sqlite
