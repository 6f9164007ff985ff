/*
 * Expands includes by walking the JSON tree recursively, replacing each include with the content
 * of the file it names. The walk carries the current file, against which relative names are
 * resolved, and the element path, used for errors and for recording origins. A stack of the files
 * being expanded detects cycles, so the top file must be pushed before resolving starts. Keys
 * beside an include are resolved separately and merged over the included object.
 */
#include "JsonIncludes.h"

#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

const QString includeKey = u"include"_s;

// Serves one document only: an exception leaves the stack as it was, and the origins build up in
// result.
class Resolver {
public:
    ResolvedJson result;

    QJsonValue parseFile(const QString& file, const QString& referrer, const QString& path) {
        QFile input(file);
        // The error names the file and path that asked for the include, since that is where the
        // wrong name stands.
        if (!input.open(QIODevice::ReadOnly))
            throw TemplateError(referrer, path,
                                u"cannot read \"%1\": %2"_s.arg(file, input.errorString()));
        return parseData(input.readAll(), file);
    }

    QJsonValue parseData(const QByteArray& data, const QString& file) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(data, &error);
        if (error.error != QJsonParseError::NoError)
            throw TemplateError(
                file, {},
                u"invalid JSON at offset %1: %2"_s.arg(error.offset).arg(error.errorString()));
        if (document.isArray())
            return document.array();
        return document.object();
    }

    /// Loads an included file and resolves it as supplying `path`.
    QJsonValue include(const QJsonObject& object, const QString& file, const QString& path) {
        const QJsonValue name = object.value(includeKey);
        const QString keyPath = path.isEmpty() ? includeKey : path + u'.' + includeKey;
        if (!name.isString())
            throw TemplateError(file, keyPath, u"an include names a file as text"_s);
        // Cycles are found by comparing paths as text, so each is made absolute and cleaned:
        // "parts/../a.json" included from /reports/main.json becomes /reports/a.json.
        const QString included =
            QDir::cleanPath(QFileInfo(file).absoluteDir().filePath(name.toString()));
        // The stack holds only files still being expanded, so including one file at two separate
        // places is allowed.
        if (m_stack.contains(included))
            throw TemplateError(file, keyPath, u"\"%1\" includes itself"_s.arg(name.toString()));
        const QJsonValue loaded = parseFile(included, file, keyPath);
        m_stack.append(included);
        QJsonValue value = resolve(loaded, included, path);
        m_stack.removeLast();
        result.origins.insert(path, included);
        return value;
    }

    QJsonValue resolve(const QJsonValue& value, const QString& file, const QString& path) {
        if (value.isArray())
            return resolveArray(value.toArray(), file, path);
        if (!value.isObject())
            return value;
        QJsonObject object = value.toObject();
        if (!object.contains(includeKey)) {
            for (auto it = object.begin(); it != object.end(); ++it)
                it.value() = resolve(it.value(), file, join(path, it.key()));
            return object;
        }
        const QJsonValue base = include(object, file, path);
        // Without this removal, resolving the remaining keys would meet the same include again and
        // never end.
        object.remove(includeKey);
        // An include standing alone may supply any value, an array for instance; only overrides
        // require an object.
        if (object.isEmpty())
            return base;
        if (!base.isObject())
            throw TemplateError(file, path, u"only an included object can take overrides"_s);
        // Overrides were written in the including file, so includes nested in them are relative to
        // it.
        const QJsonObject overrides = resolve(object, file, path).toObject();
        return mergeJson(base.toObject(), overrides);
    }

    QJsonArray resolveArray(const QJsonArray& array, const QString& file, const QString& path) {
        QJsonArray out;
        for (const QJsonValue& item : array) {
            // Paths count positions in the output, not in the source: when the second of three
            // items splices in two, the last one becomes [3].
            const QString itemPath = u"%1[%2]"_s.arg(path).arg(out.size());
            const QJsonObject object = item.toObject();
            // Only an include without other keys can splice; one with overrides goes to resolve
            // like any other item.
            if (item.isObject() && object.size() == 1 && object.contains(includeKey)) {
                const QString included = QDir::cleanPath(
                    QFileInfo(file).absoluteDir().filePath(object.value(includeKey).toString()));
                const QJsonValue loaded = parseFile(included, file, itemPath);
                // A file that holds no array falls through to resolve, which loads it again and
                // makes its own cycle check.
                if (loaded.isArray()) {
                    if (m_stack.contains(included))
                        throw TemplateError(file, itemPath,
                                            u"\"%1\" includes itself"_s.arg(included));
                    m_stack.append(included);
                    for (const QJsonValue& spliced : loaded.toArray()) {
                        const QString splicedPath = u"%1[%2]"_s.arg(path).arg(out.size());
                        result.origins.insert(splicedPath, included);
                        out.append(resolve(spliced, included, splicedPath));
                    }
                    m_stack.removeLast();
                    continue;
                }
            }
            out.append(resolve(item, file, itemPath));
        }
        return out;
    }

    // The stack takes the cleaned absolute path so that it can equal an included one, while
    // origins keep the name as given.
    void pushTop(const QString& file) {
        m_stack.append(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
        result.origins.insert(QString(), file);
    }

private:
    static QString join(const QString& path, const QString& key) {
        return path.isEmpty() ? key : path + u'.' + key;
    }

    QStringList m_stack;
};

ResolvedJson finish(Resolver& resolver, const QJsonValue& top, const QString& fileName) {
    if (!top.isObject())
        throw TemplateError(fileName, {}, u"a template is a JSON object"_s);
    resolver.result.root = resolver.resolve(top, fileName, {}).toObject();
    return resolver.result;
}

} // namespace

QString ResolvedJson::fileOf(const QString& path) const {
    QString best;
    qsizetype bestLength = -1;
    for (auto it = origins.begin(); it != origins.end(); ++it) {
        const QString& prefix = it.key();
        // A prefix counts only where a path part ends, so "bands.head" does not match
        // "bands.header.box". The index is in range because the path is longer than the prefix
        // here.
        const bool matches = prefix.isEmpty() || path == prefix ||
                             (path.startsWith(prefix) &&
                              (path.at(prefix.size()) == u'.' || path.at(prefix.size()) == u'['));
        // Starting from -1 lets the empty prefix of the top file win when nothing longer matches.
        if (matches && prefix.size() > bestLength) {
            best = it.value();
            bestLength = prefix.size();
        }
    }
    return best;
}

ResolvedJson resolveJsonFile(const QString& fileName) {
    Resolver resolver;
    resolver.pushTop(fileName);
    const QJsonValue top = resolver.parseFile(fileName, fileName, {});
    return finish(resolver, top, fileName);
}

ResolvedJson resolveJsonData(const QByteArray& data, const QString& fileName) {
    Resolver resolver;
    resolver.pushTop(fileName);
    return finish(resolver, resolver.parseData(data, fileName), fileName);
}

// The base is a copy, so the caller's object stays unchanged. Merging {"a": {"y": null, "z": 3}}
// over {"a": {"x": 1, "y": 2}} gives {"a": {"x": 1, "z": 3}}.
QJsonObject mergeJson(QJsonObject base, const QJsonObject& overrides) {
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        if (it.value().isNull()) {
            base.remove(it.key());
        } else if (it.value().isObject() && base.value(it.key()).isObject()) {
            base.insert(it.key(),
                        mergeJson(base.value(it.key()).toObject(), it.value().toObject()));
        } else {
            base.insert(it.key(), it.value());
        }
    }
    return base;
}

} // namespace korva
