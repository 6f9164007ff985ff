// The named-parameter scanner and the rewrite to positional placeholders.
#include "platform/data/SqlParameters.h"

namespace korva {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

/// Position just past the quote that closes the quoted run opening at `start`; a doubled
/// quote inside the run stands for the quote itself.
qsizetype skipQuoted(QStringView sql, qsizetype start) {
    const QChar quote = sql[start];
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote)
                i += 2;
            else
                return i + 1;
        } else {
            ++i;
        }
    }
    return i;
}

qsizetype skipLineComment(QStringView sql, qsizetype start) {
    qsizetype i = start + 2;
    while (i < sql.size() && sql[i] != u'\n' && sql[i] != u'\r')
        ++i;
    return i;
}

qsizetype skipBlockComment(QStringView sql, qsizetype start) {
    const qsizetype end = sql.indexOf(u"*/", start + 2);
    return end < 0 ? sql.size() : end + 2;
}

int indexOfName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

std::vector<SqlParameterMark> scanSqlParameters(QStringView sql) {
    std::vector<SqlParameterMark> marks;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        if (c == u'\'' || c == u'"') {
            i = skipQuoted(sql, i);
        } else if (c == u'-' && next == u'-') {
            i = skipLineComment(sql, i);
        } else if (c == u'/' && next == u'*') {
            i = skipBlockComment(sql, i);
        } else if (c == u':' && next == u':') {
            i += 2;
        } else if (c == u':' && isNameChar(next)) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql[end]))
                ++end;
            marks.push_back({i, end - i, sql.sliced(i + 1, end - i - 1).toString()});
            i = end;
        } else {
            ++i;
        }
    }
    return marks;
}

QStringList sqlParameterNames(QStringView sql) {
    QStringList names;
    for (const SqlParameterMark& mark : scanSqlParameters(sql)) {
        if (indexOfName(names, mark.name) < 0)
            names.append(mark.name);
    }
    return names;
}

RewrittenSql rewriteSqlParameters(QStringView sql, const PlaceholderStyle& style) {
    RewrittenSql result;
    QStringList names;
    qsizetype copied = 0;
    for (const SqlParameterMark& mark : scanSqlParameters(sql)) {
        int index = indexOfName(names, mark.name);
        if (index < 0) {
            index = int(names.size());
            names.append(mark.name);
            if (style.numbered)
                result.bindOrder.push_back(index);
        }
        if (!style.numbered)
            result.bindOrder.push_back(index);
        result.text += sql.sliced(copied, mark.position - copied);
        result.text += style.prefix;
        if (style.numbered)
            result.text += QString::number(index + 1);
        copied = mark.position + mark.length;
    }
    result.text += sql.sliced(copied);
    return result;
}

} // namespace korva
