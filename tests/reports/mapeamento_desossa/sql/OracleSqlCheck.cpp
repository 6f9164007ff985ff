// A tokenizer of Oracle SQL and the checks made on its tokens.
#include "OracleSqlCheck.h"

#include <QRegularExpression>

#include <vector>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

// Finds constructs in a SQL text that Oracle or its driver would trip over, and reads the result
// column names from its select list. Both entry points cut the text into tokens first, each
// stamped with its parenthesis depth. Comparing depths then tells a comma, FROM or AS of one
// statement from those nested in calls and subqueries. Comments get a check of their own and are
// dropped before the code is examined.
struct Token {
    enum Kind { Word, QuotedName, String, Symbol, LineComment, BlockComment };
    Kind kind;
    QString text;
    int depth = 0; ///< parentheses open before the token
};

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

/// Splits the text into tokens, noting unterminated literals, names and comments and
/// unbalanced parentheses in `problems`.
std::vector<Token> tokenize(const QString& sql, QStringList& problems) {
    std::vector<Token> tokens;
    int depth = 0;
    qsizetype i = 0;
    // Returns the index just past the closing quote. If there is none, the token takes the rest of
    // the text and the main loop ends.
    const auto closing = [&](qsizetype from, QChar quote, const QString& what) {
        qsizetype end = from + 1;
        for (;;) {
            end = sql.indexOf(quote, end);
            if (end < 0) {
                problems.append(u"unterminated %1"_s.arg(what));
                return sql.size();
            }
            // A doubled quote is an escaped one: for 'it''s' the search finds index 3, resumes at
            // 5, finds 6 and returns 7.
            if (end + 1 < sql.size() && sql[end + 1] == quote) {
                end += 2;
                continue;
            }
            return end + 1;
        }
    };
    while (i < sql.size()) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        qsizetype end = i + 1;
        Token::Kind kind = Token::Symbol;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'\'') {
            kind = Token::String;
            end = closing(i, c, u"string literal"_s);
        } else if (c == u'"') {
            kind = Token::QuotedName;
            end = closing(i, c, u"quoted name"_s);
        } else if (c == u'-' && next == u'-') {
            kind = Token::LineComment;
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? sql.size() : end;
        } else if (c == u'/' && next == u'*') {
            kind = Token::BlockComment;
            end = sql.indexOf(u"*/"_s, i + 2);
            if (end < 0)
                problems.append(u"unterminated comment"_s);
            end = end < 0 ? sql.size() : end + 2;
        } else if (isWordChar(c)) {
            kind = Token::Word;
            while (end < sql.size() && isWordChar(sql[end]))
                ++end;
        } else if ((c == u':' && next == u':') || (c == u'|' && next == u'|')) {
            end = i + 2;
        }
        // Lowering the depth before the token is stored, and raising it only after a '(' is, gives
        // both parentheses the outer depth: in f(a), a gets 1 and the rest 0.
        if (c == u')')
            --depth;
        if (depth < 0) {
            problems.append(u"a ')' closes no parenthesis"_s);
            // Starting again from zero lets each further stray ')' be reported on its own.
            depth = 0;
        }
        tokens.push_back({kind, sql.mid(i, end - i), depth});
        if (c == u'(')
            ++depth;
        i = end;
    }
    if (depth > 0)
        problems.append(u"%1 parenthesis left open"_s.arg(depth));
    return tokens;
}

bool isKeyword(const Token& token, QLatin1StringView word) {
    return token.kind == Token::Word && token.text.compare(word, Qt::CaseInsensitive) == 0;
}

/// The code tokens, without comments.
std::vector<Token> codeOf(const std::vector<Token>& tokens) {
    std::vector<Token> code;
    for (const Token& token : tokens) {
        if (token.kind != Token::LineComment && token.kind != Token::BlockComment)
            code.push_back(token);
    }
    return code;
}

void checkComments(const std::vector<Token>& tokens, QStringList& problems) {
    for (const Token& token : tokens) {
        const bool line = token.kind == Token::LineComment;
        if (!line && token.kind != Token::BlockComment)
            continue;
        // A driver that does not know "--" comments reads on through them: a quote there
        // opens a literal that hides the markers after it, a "?" or ":NAME" counts as a
        // marker, a brace opens an escape clause. Block comments are only checked for "?".
        const QString risky = line ? u"?'\"{}"_s : u"?"_s;
        for (const QChar c : risky) {
            if (token.text.contains(c))
                problems.append(u"comment holds '%1': %2"_s.arg(c).arg(token.text.trimmed()));
        }
        // Only a colon directly before a word character counts: "total: 5" passes, ":ID" and
        // "10:30" do not.
        static const QRegularExpression bindName(u":[A-Za-z0-9_$#]"_s);
        if (line && token.text.contains(bindName))
            problems.append(u"comment holds ':': %1"_s.arg(token.text.trimmed()));
    }
}

void checkConstructs(const std::vector<Token>& code, QStringList& problems) {
    static const QLatin1StringView rejected[] = {"LIMIT"_L1, "ILIKE"_L1, "TRUE"_L1, "FALSE"_L1};
    static const QLatin1StringView endsFrom[] = {"WHERE"_L1, "GROUP"_L1,  "ORDER"_L1,
                                                 "UNION"_L1, "HAVING"_L1, "CONNECT"_L1,
                                                 "START"_L1, "MINUS"_L1,  "INTERSECT"_L1};
    std::vector<int> fromDepths; // depths at which a FROM list is open
    for (size_t i = 0; i < code.size(); ++i) {
        const Token& token = code[i];
        if (token.text == u"::"_s)
            problems.append(u"'::' cast"_s);
        // Literals keep their quotes in the token text, so a '?' inside a string does not match
        // here.
        if (token.text == u"?"_s)
            problems.append(u"bare '?'"_s);
        for (const QLatin1StringView word : rejected) {
            if (isKeyword(token, word))
                problems.append(u"%1 is not Oracle SQL"_s.arg(word));
        }
        // Leaving a parenthesis drops the FROMs opened inside it, such as the one in EXTRACT(YEAR
        // FROM d), and puts the outer list back on top.
        while (!fromDepths.empty() && token.depth < fromDepths.back())
            fromDepths.pop_back();
        if (isKeyword(token, "FROM"_L1))
            fromDepths.push_back(token.depth);
        for (const QLatin1StringView word : endsFrom) {
            if (!fromDepths.empty() && fromDepths.back() == token.depth && isKeyword(token, word))
                fromDepths.pop_back();
        }
        // The depths must be equal: FROM t AS x is reported, while the AS of a CAST(b AS NUMBER)
        // in a join condition sits one deeper and passes.
        if (isKeyword(token, "AS"_L1) && !fromDepths.empty() && fromDepths.back() == token.depth)
            problems.append(u"AS before a table alias"_s);
        if (isKeyword(token, "CONCAT"_L1) && i + 1 < code.size() && code[i + 1].text == u"("_s) {
            int arguments = 1;
            // The loop stops at the matching ')', which has CONCAT's own depth. CONCAT(a, NVL(b,
            // c)) counts 2 and passes; CONCAT(a, b, c) counts 3.
            for (size_t j = i + 2; j < code.size() && code[j].depth > token.depth; ++j) {
                if (code[j].text == u","_s && code[j].depth == token.depth + 1)
                    ++arguments;
            }
            if (arguments > 2)
                problems.append(u"CONCAT with %1 arguments"_s.arg(arguments));
        }
    }
}

// The last token is the alias if there is one, else the column: t.id gives ID, NVL(a, 0) AS total
// gives TOTAL. Unquoted names are uppercased as Oracle does; quoted ones keep their case. The item
// must not be empty.
QString columnName(const std::vector<Token>& item) {
    const Token& last = item.back();
    if (last.kind == Token::QuotedName)
        return last.text.mid(1, last.text.size() - 2);
    return last.text.toUpper();
}

} // namespace

// Problems are grouped by pass, not by position: tokenizer first, then comments, then constructs.
QStringList oracleSqlProblems(const QString& sql) {
    QStringList problems;
    const std::vector<Token> tokens = tokenize(sql, problems);
    checkComments(tokens, problems);
    checkConstructs(codeOf(tokens), problems);
    return problems;
}

// Tries the SELECTs in text order and passes over a lone star, so SELECT * FROM (SELECT a, b FROM
// t) yields A and B from the inner one. Without any SELECT the result is empty.
QStringList oracleResultColumns(const QString& sql) {
    QStringList ignored;
    const std::vector<Token> code = codeOf(tokenize(sql, ignored));
    for (size_t i = 0; i < code.size(); ++i) {
        if (!isKeyword(code[i], "SELECT"_L1))
            continue;
        const int depth = code[i].depth;
        QStringList columns;
        std::vector<Token> item;
        for (size_t j = i + 1; j < code.size() && code[j].depth >= depth; ++j) {
            const bool atLevel = code[j].depth == depth;
            // A FROM or comma nested deeper, as in a scalar subquery, stays part of its item.
            if (atLevel && (isKeyword(code[j], "FROM"_L1) || code[j].text == u","_s)) {
                if (!item.empty())
                    columns.append(columnName(item));
                item.clear();
                if (code[j].text != u","_s)
                    break;
                continue;
            }
            item.push_back(code[j]);
        }
        if (columns != QStringList{u"*"_s})
            return columns;
    }
    return {};
}

} // namespace korva::test
