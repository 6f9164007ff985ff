/*
 * Drives a real TCF_Global_Form7 with synthetic key presses and checks how the form treats Enter
 * and Escape, how it is laid out, and how its static helpers change the provider flags of a data
 * set. The key tests share the GlobalForm fixture, which shows and activates the window first,
 * since a widget has the focus only in an active window. The flag tests need no window: they call
 * SetFlagKey and SetFlagField on FieldsABC, an in-memory data set, and read the flags back from
 * its fields.
 */
#include "forms/TCF_Global_Form7.h"

#include "platform/core/Errors.h"
#include "platform/data/DataSet.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

/// A base form with two text fields and a three-column grid, in that tab order, shown active.
class GlobalForm : public ::testing::Test {
protected:
    void SetUp() override {
        first->setGeometry(10, 50, 100, 21);
        second->setGeometry(10, 80, 100, 21);
        grid->setGeometry(10, 110, 300, 120);
        // With editing off, Enter cannot open a cell editor, so the grid answers it with its
        // activated signal, which the grid test counts.
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setModel(&model);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    TCF_Global_Form7 form;
    // The form owns these children and deletes them; it is declared first so that it exists when
    // their initialisers run.
    QLineEdit* first = new QLineEdit(&form);
    QLineEdit* second = new QLineEdit(&form);
    QTableView* grid = new QTableView(&form);
    QStandardItemModel model{2, 3};
};

TEST_F(GlobalForm, EnterInTextFieldMovesFocusAndTypesNothing) {
    first->setFocus();
    QSignalSpy returnPressed(first, &QLineEdit::returnPressed);

    QTest::keyClick(first, Qt::Key_Return);

    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(returnPressed.count(), 0) << "the field never sees the Enter key";
}

TEST_F(GlobalForm, OtherKeysReachTheFocusedField) {
    first->setFocus();
    QTest::keyClicks(first, u"ab1"_s);
    QTest::keyClick(first, Qt::Key_Backspace);

    EXPECT_EQ(first->text(), u"ab"_s);
    EXPECT_TRUE(first->hasFocus());
}

TEST_F(GlobalForm, EnterInGridCyclesItsColumnsAndTheGridStillGetsTheKey) {
    grid->setFocus();
    grid->setCurrentIndex(model.index(1, 0));
    QSignalSpy activated(grid, &QAbstractItemView::activated);

    std::vector<int> columns;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(grid, Qt::Key_Return);
        columns.push_back(grid->currentIndex().column());
    }

    // From column 0 the three presses go to 1, to 2 and then back to 0 in the same row, not on to
    // the next one.
    EXPECT_EQ(columns, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(activated.count(), 3);
}

TEST_F(GlobalForm, EscapeDoesNotCloseTheForm) {
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Escape);

    EXPECT_TRUE(form.isVisible());
}

TEST_F(GlobalForm, WhiteToolBarStripAcrossTheTop) {
    EXPECT_EQ(form.size(), QSize(615, 335));
    EXPECT_EQ(form.windowTitle(), u"<Inserir um Título>"_s);
    EXPECT_EQ(form.Panel_ToolBar()->geometry(), QRect(0, 0, 615, 37));
    EXPECT_EQ(form.ToolBar1()->geometry(), QRect(0, 5, 615, 30));
    EXPECT_EQ(form.Bevel_Panel()->geometry().bottom(), 36);
    EXPECT_EQ(form.ToolBar1()->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form.Panel_Separator_1()->geometry(), QRect(4, 2, 1, 26));
    for (const char* name : {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Bevel_Panel",
                             "Template_Separator1", "Panel_Separator_1"})
        EXPECT_NE(form.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
}

/// An open data set with the fields A, B and C and no rows.
class FieldsABC : public DataSet {
public:
    // The dynamic type is already FieldsABC in this constructor body, so a virtual call to
    // fetchRows from open reaches the override below.
    FieldsABC() { open(); }

protected:
    RowTable fetchRows() override {
        RowTable table;
        for (const char* name : {"A", "B", "C"}) {
            table.columns.push_back({QLatin1String(name), DataType::String});
            table.data.emplace_back(ColumnData::Storage::Text);
        }
        return table;
    }
};

constexpr ProviderFlags keyFlags{ProviderFlag::InUpdate, ProviderFlag::InWhere,
                                 ProviderFlag::InKey};

TEST(SetFlagKey, MarksExactNamesAsKeyAndTakesTheOthersOutOfWhere) {
    FieldsABC data;
    // C starts with Hidden so that the test can show that InWhere alone is taken away and its
    // other flags survive.
    data.fieldByName(u"C"_s).setProviderFlags(
        {ProviderFlag::InUpdate, ProviderFlag::InWhere, ProviderFlag::Hidden});

    // Neither "b" nor "Z" names a field exactly; unlike SetFlagField, SetFlagKey passes over such
    // names without throwing.
    TCF_Global_Form7::SetFlagKey(data, {u"A"_s, u"b"_s, u"Z"_s});

    EXPECT_EQ(data.fieldByName(u"A"_s).providerFlags(), keyFlags);
    EXPECT_EQ(data.fieldByName(u"B"_s).providerFlags(), ProviderFlags(ProviderFlag::InUpdate))
        << "names compare case-sensitively";
    EXPECT_EQ(data.fieldByName(u"C"_s).providerFlags(),
              ProviderFlags({ProviderFlag::InUpdate, ProviderFlag::Hidden}));

    // B lost InWhere in the first call; naming it now gives that flag back together with InKey.
    TCF_Global_Form7::SetFlagKey(data, {u"A"_s, u"B"_s});
    EXPECT_EQ(data.fieldByName(u"B"_s).providerFlags(), keyFlags);
}

TEST(SetFlagField, StopsAtAMissingFieldAfterSettingTheEarlierNames) {
    FieldsABC data;
    // Required is set beforehand so that its clearing on A, and its survival on C, can be seen.
    for (int i = 0; i < data.fieldCount(); ++i)
        data.field(i).setRequired(true);
    const ProviderFlags before = data.fieldByName(u"C"_s).providerFlags();

    EXPECT_THROW(
        TCF_Global_Form7::SetFlagField(data, {u"A"_s, u"X"_s, u"C"_s}, ProviderFlag::Hidden),
        DatabaseError);

    EXPECT_EQ(data.fieldByName(u"A"_s).providerFlags(), ProviderFlags(ProviderFlag::Hidden));
    EXPECT_FALSE(data.fieldByName(u"A"_s).required());
    EXPECT_EQ(data.fieldByName(u"C"_s).providerFlags(), before);
    EXPECT_TRUE(data.fieldByName(u"C"_s).required());
}

} // namespace
} // namespace korva
