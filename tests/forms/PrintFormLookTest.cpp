#include "forms/TCF_Print_Form7.h"
#include "forms/TNumEdit.h"
#include "platform/core/FormatSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

// Draws a small print form to print_form.png in the working directory (the build tree) for
// a look by eye (the amount reads 1.234,50 under the Brazilian settings), and checks that no button
// needs more room than it has.
TEST(PrintFormLook, ButtonsShowTheirWholeCaptionAndGlyph) {
    const FormatSettings saved = std::exchange(moduleFormatSettings(), FormatSettings::brazilian());
    const auto restore = qScopeGuard([&] { moduleFormatSettings() = saved; });
    TCF_Print_Form7 form;
    form.setWindowTitle(u"Mapeamento Desossa"_s);
    auto* label = new QLabel(u"Linha Produção"_s, &form);
    label->setGeometry(20, 70, 90, 21);
    auto* edit = new QLineEdit(u"Linha 1"_s, &form);
    edit->setGeometry(115, 70, 200, 21);
    // Unfocused numeric edits paint their display form: grouped, aligned.
    auto* amount = new TNumEdit(&form);
    amount->setGeometry(115, 100, 100, 21);
    amount->setValue(1234.5);
    auto* page = new TNumEdit(&form);
    page->setGeometry(230, 100, 34, 24);
    page->setAlignment(Qt::AlignCenter);
    page->setDecimals(0);
    page->setFont(QFont(page->font().family(), 10, QFont::Bold));
    page->setValue(1);
    edit->setFocus();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    for (const QToolButton* button : {form.B_Visualiza(), form.B_Imprime(), form.B_Sair()}) {
        EXPECT_LE(button->sizeHint().width(), button->width())
            << button->objectName().toStdString();
        EXPECT_LE(button->sizeHint().height(), button->height())
            << button->objectName().toStdString();
    }
    EXPECT_TRUE(form.grab().save(u"print_form.png"_s));
}

} // namespace
} // namespace korva
