// The product's name and the version of this build, for --version and for the files it writes.
#include "ProductVersion.h"

using namespace Qt::StringLiterals;

namespace korva {

namespace {

// The version comes from the top CMakeLists.txt, the one place it is set.
const QString kProduct = u"Mapeamento Desossa"_s;
const QString kVersion = QStringLiteral(KORVA_PRODUCT_VERSION);

} // namespace

QString productVersion() {
    return kProduct + u' ' + kVersion;
}

QString programVersionText(const QString& program) {
    const QString running = QString::fromLatin1(qVersion());
    const QString built = QStringLiteral(QT_VERSION_STR);
    QString qt = u"Qt "_s + running;
    if (running != built)
        qt += u" (built with Qt "_s + built + u')';
    return program + u" ("_s + kProduct + u") "_s + kVersion + u'\n' + qt + u'\n';
}

} // namespace korva
