// The designs of the deboning mapping report's two templates, compiled in as resources.
#include "ReportTemplates.h"

#include "platform/reporting/template/TemplateLoader.h"

// Resources of a static library register only when something refers to them.
static void registerReportTemplates() {
    Q_INIT_RESOURCE(mapeamento_desossa_templates);
}

namespace korva {

namespace {

std::shared_ptr<const ReportDesign> loadTemplate(const QString& name) {
    static const bool registered = (registerReportTemplates(), true);
    Q_UNUSED(registered);
    return TemplateLoader::load(QStringLiteral(":/reports/mapeamento_desossa/templates/") + name);
}

} // namespace

std::shared_ptr<const ReportDesign> ppRelatorioDesign() {
    static const std::shared_ptr<const ReportDesign> design =
        loadTemplate(QStringLiteral("ppRelatorio.json"));
    return design;
}

std::shared_ptr<const ReportDesign> ppRelatorio2Design() {
    static const std::shared_ptr<const ReportDesign> design =
        loadTemplate(QStringLiteral("ppRelatorio2.json"));
    return design;
}

} // namespace korva
