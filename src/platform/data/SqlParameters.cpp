// The named-parameter scanner and the rewrite to positional placeholders.
#include "platform/data/SqlParameters.h"

#include <unordered_map>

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

/// The distinct names of a text, compared without letter case, in order of first occurrence:
/// one hash look-up a marker, so that a text of many names is read in linear time.
class DistinctNames {
public:
    /// The index of `name`, added at the end when it is new; `added` tells which.
    int indexOf(const QString& name, bool& added) {
        const auto [entry, isNew] = m_indexes.try_emplace(name.toCaseFolded(), int(m_names.size()));
        added = isNew;
        if (isNew)
            m_names.append(name);
        return entry->second;
    }
    QStringList takeNames() { return std::move(m_names); }

private:
    QStringList m_names;
    std::unordered_map<QString, int> m_indexes;
};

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
    DistinctNames names;
    bool added = false;
    for (const SqlParameterMark& mark : scanSqlParameters(sql))
        names.indexOf(mark.name, added);
    return names.takeNames();
}

RewrittenSql rewriteSqlParameters(QStringView sql, const PlaceholderStyle& style) {
    RewrittenSql result;
    DistinctNames names;
    qsizetype copied = 0;
    for (const SqlParameterMark& mark : scanSqlParameters(sql)) {
        bool added = false;
        const int index = names.indexOf(mark.name, added);
        if (added && style.numbered)
            result.bindOrder.push_back(index);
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
