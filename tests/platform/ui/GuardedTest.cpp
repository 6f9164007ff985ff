/*
 * Checks that an exception thrown by an event handler ends in one error box, or in none for a
 * silent abort, and never reaches the caller. The first suite calls guarded() directly with one
 * throwing handler per row; the other tests go through connectGuarded() and real widget signals.
 * In both, a capture object made before the handlers run collects the messages that the assertions
 * read.
 */
#include "platform/ui/Guarded.h"

#include "MessageCapture.h"
#include "QtPrinters.h"
#include "platform/core/Errors.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

struct ErrorCase {
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::function<void()> handler;
    std::optional<QString> shown; ///< the error box's text, or no box at all
};

// GoogleTest finds this by argument lookup and prints the row's name in place of its raw bytes.
void PrintTo(const ErrorCase& row, std::ostream* out) {
    *out << row.name;
}

class GuardedErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(GuardedErrors, EndInTheErrorBoxOrQuietly) {
    test::MessageCapture capture;
    QWidget window;
    bool after = false;

    guarded(&window, GetParam().handler);
    // Runs after the handler under test, to show that a caught error does not keep later handlers
    // from running.
    guarded(&window, [&] { after = true; });

    if (GetParam().shown) {
        // Asserted, not just expected, because the lines below index the first message.
        ASSERT_EQ(capture.messages().size(), 1u);
        EXPECT_EQ(capture.messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(capture.messages()[0].text, *GetParam().shown);
    } else {
        EXPECT_TRUE(capture.messages().empty());
    }
    EXPECT_TRUE(after) << "the next handler runs as usual";
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, GuardedErrors,
    ::testing::Values(ErrorCase{"silent_abort", [] { throw SilentAbort(); }, std::nullopt},
                      ErrorCase{"database_error_shows_driver_message",
                                [] {
                                    throw DatabaseError(
                                        u"ORA-00942: a tabela ou visão não existe"_s, u"42S02"_s,
                                        u"SELECT 1 FROM X"_s);
                                },
                                u"ORA-00942: a tabela ou visão não existe"_s},
                      ErrorCase{"standard_exception_shows_its_text",
                                [] { throw std::runtime_error("Falha ao abrir o relatório"); },
                                u"Falha ao abrir o relatório"_s},
                      ErrorCase{"foreign_exception", [] { throw 42; }, u"Erro inesperado."_s},
                      ErrorCase{"no_error", [] {}, std::nullopt}),
    [](const ::testing::TestParamInfo<ErrorCase>& row) { return std::string(row.param.name); });

TEST(ConnectGuarded, SlotErrorsReachTheErrorBoxAndTheWindowStaysUsable) {
    test::MessageCapture capture;
    QWidget window;
    auto* button = new QPushButton(u"Ok"_s, &window);
    int clicks = 0;
    // Counts before it throws, so the two clicks show that the connection outlives the first
    // error.
    connectGuarded(button, &QPushButton::clicked, &window, [&] {
        ++clicks;
        throw std::runtime_error("erro no clique");
    });

    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);

    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(capture.messages().size(), 2u);
    EXPECT_EQ(capture.messages()[1].text, u"erro no clique"_s);
}

TEST(ConnectGuarded, PassesTheSignalArguments) {
    QWidget window;
    auto* spin = new QSpinBox(&window);
    // A value the spin box cannot send with its default range of 0 to 99.
    int seen = -1;
    connectGuarded(spin, &QSpinBox::valueChanged, &window, [&](int value) { seen = value; });

    spin->setValue(7);

    EXPECT_EQ(seen, 7);
}

} // namespace
} // namespace korva
