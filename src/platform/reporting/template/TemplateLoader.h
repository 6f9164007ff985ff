// Loads report templates from JSON files into read-only designs.
#pragma once

#include "TemplateModel.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace korva {

/// Reads template files (the format is described in README.md beside this file). Every error is
/// a TemplateError naming the file, the path of the element and what is wrong.
class TemplateLoader {
public:
    static std::shared_ptr<const ReportDesign> load(const QString& fileName);
    /// A template held in memory; includes are read relative to fileName's folder.
    static std::shared_ptr<const ReportDesign> loadFromData(const QByteArray& json,
                                                            const QString& fileName);
};

} // namespace korva
