// Typed, strict reading of a resolved template document, with errors that say where.
#pragma once

#include "JsonIncludes.h"

#include <QColor>
#include <QJsonValue>
#include <QString>

#include <initializer_list>
#include <optional>

namespace korva {

/// One value of the document and its path. Getters throw TemplateError naming the file the value
/// came from, its path and what is wrong.
class JsonReader {
public:
    JsonReader(const ResolvedJson& document, QJsonValue value, QString path);
    /// The reader of the whole document.
    explicit JsonReader(const ResolvedJson& document);

    const QString& path() const { return m_path; }
    const QJsonValue& value() const { return m_value; }
    bool isObject() const { return m_value.isObject(); }
    bool isArray() const { return m_value.isArray(); }
    bool has(const QString& key) const;

    JsonReader operator[](const QString& key) const;
    /// The items of an array (empty when the value is absent).
    std::vector<JsonReader> items() const;
    /// The keys of an object, in the document's order.
    QStringList keys() const;

    QString string(const QString& key, const QString& fallback = {}) const;
    QString requiredString(const QString& key) const;
    double number(const QString& key, double fallback) const;
    double requiredNumber(const QString& key) const;
    bool boolean(const QString& key, bool fallback) const;
    /// "#rrggbb", a colour name, or "none" (no colour).
    std::optional<QColor> colour(const QString& key, std::optional<QColor> fallback) const;
    /// A choice among names; fails listing the names it knows.
    int choice(const QString& key, std::initializer_list<const char*> names, int fallback) const;

    /// Fails when the object holds a key outside the list (catches misspelt settings).
    void allowOnly(std::initializer_list<const char*> keys) const;
    void requireObject() const;
    [[noreturn]] void fail(const QString& problem) const;

    /// The file of the document this value came from.
    QString file() const;

private:
    const ResolvedJson* m_document;
    QJsonValue m_value;
    QString m_path;
};

} // namespace korva
