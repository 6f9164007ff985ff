// Which installed family a template's font family prints in.
#include "platform/reporting/page/FontResolver.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

TEST(FontResolver, UsesTheTemplatesFamilyWhereInstalledAndTheMetricTwinOtherwise) {
    // The Times New Roman case lists no installed family at all and still expects the twin: the
    // twin is the answer whether or not it is installed.
    const struct {
        const char* name;
        QString family;
        QStringList installed;
        QString printsIn;
    } cases[] = {
        {"Arial installed", u"Arial"_s, {u"Arial"_s, u"Liberation Sans"_s}, u"Arial"_s},
        {"Arial missing", u"Arial"_s, {u"Liberation Sans"_s}, u"Liberation Sans"_s},
        {"letter case of the template", u"arial"_s, {u"Liberation Sans"_s}, u"Liberation Sans"_s},
        {"Times New Roman missing", u"Times New Roman"_s, {}, u"Liberation Serif"_s},
        {"a family without a twin stays", u"Tahoma"_s, {}, u"Tahoma"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The installed families are passed in as a question, so the result does not depend on the
        // fonts of the machine running the test. Letter case is ignored here.
        const auto installed = [&c](const QString& family) {
            return c.installed.contains(family, Qt::CaseInsensitive);
        };
        EXPECT_EQ(resolveFontFamily(c.family, installed), c.printsIn);
    }
}

} // namespace
} // namespace korva
