/*
 * Reads values out of a resolved JSON document by stepping from reader to reader, each pairing a
 * value with the path that led to it. Stepping into a missing key or a non-object gives an
 * undefined value instead of an error, so lookups can be chained and the getters decide whether
 * absence means a fallback or a failure. Failures end in fail(), which asks the document which
 * file the path belongs to. Readers keep a pointer to the document, which must outlive them.
 */
#include "JsonReader.h"

#include "ReportError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace korva {

JsonReader::JsonReader(const ResolvedJson& document, QJsonValue value, QString path)
    : m_document(&document)
    , m_value(std::move(value))
    , m_path(std::move(path)) {}

JsonReader::JsonReader(const ResolvedJson& document)
    : JsonReader(document, document.root, {}) {}

bool JsonReader::has(const QString& key) const {
    return m_value.toObject().contains(key);
}

JsonReader JsonReader::operator[](const QString& key) const {
    // The path grows by a dot and the key: "header" under "groups[0]" becomes "groups[0].header",
    // and the root's empty path adds no leading dot. fileOf() finds the file from this text, so
    // its form matters.
    return JsonReader(*m_document, m_value.toObject().value(key),
                      m_path.isEmpty() ? key : m_path + u'.' + key);
}

std::vector<JsonReader> JsonReader::items() const {
    std::vector<JsonReader> result;
    if (m_value.isUndefined() || m_value.isNull())
        return result;
    if (!m_value.isArray())
        fail(u"expected a list"_s);
    const QJsonArray array = m_value.toArray();
    result.reserve(static_cast<std::size_t>(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i)
        result.emplace_back(*m_document, array.at(i), u"%1[%2]"_s.arg(m_path).arg(i));
    return result;
}

QStringList JsonReader::keys() const {
    return m_value.toObject().keys();
}

QString JsonReader::string(const QString& key, const QString& fallback) const {
    const JsonReader child = (*this)[key];
    // An explicit null counts as absent here, as it does in number() and boolean().
    if (child.m_value.isUndefined() || child.m_value.isNull())
        return fallback;
    if (!child.m_value.isString())
        child.fail(u"expected text"_s);
    return child.m_value.toString();
}

QString JsonReader::requiredString(const QString& key) const {
    if (!has(key))
        fail(u"\"%1\" is missing"_s.arg(key));
    return string(key);
}

double JsonReader::number(const QString& key, double fallback) const {
    const JsonReader child = (*this)[key];
    if (child.m_value.isUndefined() || child.m_value.isNull())
        return fallback;
    if (!child.m_value.isDouble())
        child.fail(u"expected a number"_s);
    return child.m_value.toDouble();
}

double JsonReader::requiredNumber(const QString& key) const {
    if (!has(key))
        fail(u"\"%1\" is missing"_s.arg(key));
    return number(key, 0.0);
}

bool JsonReader::boolean(const QString& key, bool fallback) const {
    const JsonReader child = (*this)[key];
    if (child.m_value.isUndefined() || child.m_value.isNull())
        return fallback;
    if (!child.m_value.isBool())
        child.fail(u"expected true or false"_s);
    return child.m_value.toBool();
}

std::optional<QColor> JsonReader::colour(const QString& key, std::optional<QColor> fallback) const {
    const QString text = string(key);
    if (text.isEmpty())
        return fallback;
    // Tested before QColor parses the text: "none" asks for no colour, while an empty text takes
    // the fallback.
    if (text == u"none"_s)
        return std::nullopt;
    const QColor result(text);
    if (!result.isValid())
        (*this)[key].fail(u"unknown colour \"%1\""_s.arg(text));
    return result;
}

// Returns the position of the text in names, which a caller can cast to an enum if the list
// follows the enum's order: "noPages" in {"blankPage", "noPages"} gives 1,
// NoDataBehaviour::NoPages. Matching is case-sensitive.
int JsonReader::choice(const QString& key, std::initializer_list<const char*> names,
                       int fallback) const {
    const QString text = string(key);
    if (text.isEmpty())
        return fallback;
    QStringList known;
    int index = 0;
    for (const char* name : names) {
        if (text == QLatin1String(name))
            return index;
        known.append(QLatin1String(name));
        ++index;
    }
    (*this)[key].fail(
        u"unknown value \"%1\" (expected one of: %2)"_s.arg(text, known.join(u", "_s)));
}

// Stops at the first unknown key and reports it under that key's own path, so the message points
// at the setting rather than at the object around it.
void JsonReader::allowOnly(std::initializer_list<const char*> keys) const {
    requireObject();
    const QJsonObject object = m_value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : keys)
            known = known || it.key() == QLatin1String(key);
        if (!known)
            (*this)[it.key()].fail(u"unknown setting \"%1\""_s.arg(it.key()));
    }
}

void JsonReader::requireObject() const {
    if (!m_value.isObject())
        fail(u"expected an object"_s);
}

void JsonReader::fail(const QString& problem) const {
    throw TemplateError(file(), m_path, problem);
}

QString JsonReader::file() const {
    return m_document->fileOf(m_path);
}

} // namespace korva
