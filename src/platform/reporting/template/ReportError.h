// Errors of the report engine.
#pragma once

#include "platform/core/Errors.h"

#include <QString>

namespace korva {

/// A report cannot be built or written: what failed, in a sentence a person can act on.
class ReportError : public Error {
public:
    using Error::Error;
};

/// A template file that cannot be loaded: the file, the path of the element inside it and what
/// is wrong ("legend.json: bands.detail.elements[2].align: unknown alignment \"rigth\"").
class TemplateError : public ReportError {
public:
    TemplateError(const QString& file, const QString& path, const QString& problem)
        : ReportError(path.isEmpty() ? QString(file + QStringLiteral(": ") + problem)
                                     : QString(file + QStringLiteral(": ") + path +
                                               QStringLiteral(": ") + problem))
        , m_file(file)
        , m_path(path)
        , m_problem(problem) {}
    QString file() const { return m_file; }
    QString path() const { return m_path; }
    QString problem() const { return m_problem; }

private:
    QString m_file;
    QString m_path;
    QString m_problem;
};

} // namespace korva
