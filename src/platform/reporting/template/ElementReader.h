// Reads one element of a band from a template document.
#pragma once

#include "JsonReader.h"
#include "TemplateModel.h"

#include <QHash>

#include <functional>

namespace korva {

/// What an element needs from the report around it.
struct ElementContext {
    /// Named fonts of the report ("styles"); an element picks one with "style".
    QHash<QString, FontDescription> styles;
    FontDescription defaultFont;
    /// Reads the child report of a sub-report.
    std::function<std::shared_ptr<const ReportDesign>(const JsonReader&)> readChild;
};

/// Reads and checks one element; throws TemplateError naming the element's path.
ElementDesign readElement(const JsonReader& reader, const ElementContext& context);

/// Reads a font object over a base ({"family", "size", "bold", "italic", "color"}).
FontDescription readFont(const JsonReader& reader, FontDescription base);

} // namespace korva
