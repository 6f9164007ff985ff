// The designs of the deboning mapping report's two templates, compiled in as resources.
#pragma once

#include "platform/reporting/template/TemplateModel.h"

#include <memory>

namespace korva {

/// The template that names the chamber by its number. Read once, then shared: a design is
/// never changed, and each form makes its own live instance of it.
std::shared_ptr<const ReportDesign> ppRelatorioDesign();
/// The template that names the chamber by its description.
std::shared_ptr<const ReportDesign> ppRelatorio2Design();

} // namespace korva
