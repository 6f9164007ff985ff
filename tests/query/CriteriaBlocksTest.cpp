/*
 * Checks the switch that turns named blocks of a query's text off and on. A live block sits
 * between an (I) and an (F) comment; switched off, it becomes one long comment between two (R)
 * markers, with each colon inside written as two asterisks so that no parameter is left in it. The
 * tests compare whole texts: off and back on must restore the original exactly, incomplete or
 * unnamed blocks must stay untouched, and every short mix of markers must come to an end.
 */
#include "query/CriteriaBlocks.h"

#include "platform/core/PrintQString.h"

#include <gtest/gtest.h>

using namespace korva;

namespace {

// Ends every line with CRLF, the last one too, so the comparisons also cover line ends.
QString lines(std::initializer_list<const char*> parts) {
    QString text;
    for (const char* part : parts)
        text += QString::fromUtf8(part) + QStringLiteral("\r\n");
    return text;
}

// A report-like query: the total column uses :DATA_ABATE outside any block, and each branch
// of the union carries both blocks (one of them over two lines, one with a time mask).
const QString designed = lines({
    "SELECT SUM(CASE WHEN A.DATA_ABATE = :DATA_ABATE THEN 1 END) TOTAL",
    "  FROM T1 A WHERE 1 = 1",
    "/*CRITERIO-00(I)*/ AND A.DATA_ABATE = :DATA_ABATE /*CRITERIO-00(F)*/",
    "/*CRITERIO-01(I)*/ AND PD.DATA_MOVIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL "
    "/*CRITERIO-01(F)*/",
    "UNION ALL",
    "SELECT 0 FROM T2 A WHERE 1 = 1",
    "/*CRITERIO-00(I)*/ AND A.DATA_ABATE = :DATA_ABATE /*CRITERIO-00(F)*/",
    "/*CRITERIO-01(I)*/ AND PD.DATA_MOVIMENTO",
    "  BETWEEN TO_DATE(:DATA_INICIAL, 'DD/MM/YYYY HH24:MI') AND :DATA_FINAL /*CRITERIO-01(F)*/",
});

// The designed query with both CRITERIO-01 blocks off. The opening marker loses its comment end,
// so the comment runs on to the closing one. Every colon inside is replaced, even the one in the
// time mask, where HH24:MI becomes HH24**MI; switching on turns them all back.
const QString criterio01Off = lines({
    "SELECT SUM(CASE WHEN A.DATA_ABATE = :DATA_ABATE THEN 1 END) TOTAL",
    "  FROM T1 A WHERE 1 = 1",
    "/*CRITERIO-00(I)*/ AND A.DATA_ABATE = :DATA_ABATE /*CRITERIO-00(F)*/",
    "/*CRITERIO-01(R) AND PD.DATA_MOVIMENTO BETWEEN **DATA_INICIAL AND **DATA_FINAL "
    "CRITERIO-01(R)*/",
    "UNION ALL",
    "SELECT 0 FROM T2 A WHERE 1 = 1",
    "/*CRITERIO-00(I)*/ AND A.DATA_ABATE = :DATA_ABATE /*CRITERIO-00(F)*/",
    "/*CRITERIO-01(R) AND PD.DATA_MOVIMENTO",
    "  BETWEEN TO_DATE(**DATA_INICIAL, 'DD/MM/YYYY HH24**MI') AND **DATA_FINAL CRITERIO-01(R)*/",
});

const QString c00 = QStringLiteral("CRITERIO-00");
const QString c01 = QStringLiteral("CRITERIO-01");

TEST(CriteriaBlocks, TurnsEveryBlockOfANameOffAndOnAgain) {
    const QString off = switchCriteriaBlocks(designed, {c01}, false);
    EXPECT_EQ(off, criterio01Off);
    EXPECT_FALSE(off.contains(QStringLiteral(":DATA_INICIAL")));
    EXPECT_FALSE(off.contains(QStringLiteral(":DATA_FINAL")));
    EXPECT_EQ(switchCriteriaBlocks(off, {c01}, true), designed);
}

TEST(CriteriaBlocks, TheRunsCallingPatternLeavesOnlyTheChosenBlockLive) {
    const QString bothOff = switchCriteriaBlocks(designed, {c00, c01}, false);
    const QString slaughterMode = switchCriteriaBlocks(bothOff, {c00}, true);
    EXPECT_EQ(slaughterMode, criterio01Off);
    // :DATA_ABATE stays a parameter through the total column even with its blocks off.
    EXPECT_TRUE(bothOff.contains(QStringLiteral(":DATA_ABATE")));
    // The designed text has the parameter three times: in the total column and in the two
    // CRITERIO-00 blocks. With both blocks off, one is left.
    EXPECT_EQ(bothOff.count(QStringLiteral(":DATA_ABATE")), 1);
    EXPECT_EQ(switchCriteriaBlocks(bothOff, {c00, c01}, true), designed);
}

struct UnchangedCase {
    const char* name;
    const char* text;
    // Null stands for an empty list of names.
    const char* blockName;
    bool enable;
};

void PrintTo(const UnchangedCase& row, std::ostream* out) {
    *out << row.name;
}

class CriteriaBlocksUnchanged : public testing::TestWithParam<UnchangedCase> {};

TEST_P(CriteriaBlocksUnchanged, LeavesTheTextAsItIs) {
    const QString text = QString::fromUtf8(GetParam().text);
    const QStringList names =
        GetParam().blockName ? QStringList{QString::fromUtf8(GetParam().blockName)} : QStringList{};
    EXPECT_EQ(switchCriteriaBlocks(text, names, GetParam().enable), text);
}

// In closing_ahead_of_opening the stray closing marker comes first, and even the complete pair
// after it is left alone. In off_closing_inside_opening the two (R) markers share the same
// characters, which does not count as a block.
INSTANTIATE_TEST_SUITE_P(
    Cases, CriteriaBlocksUnchanged,
    testing::Values(UnchangedCase{"already_on", "/*N(I)*/ :P /*N(F)*/\r\n", "N", true},
                    UnchangedCase{"already_off", "/*N(R) **P N(R)*/\r\n", "N", false},
                    UnchangedCase{"no_names", "/*N(I)*/ :P /*N(F)*/\r\n", nullptr, false},
                    UnchangedCase{"opening_without_closing", "/*N(I)*/ :P\r\n", "N", false},
                    UnchangedCase{"closing_without_opening", ":P /*N(F)*/\r\n", "N", false},
                    UnchangedCase{"unknown_name", "/*N(I)*/ :P /*N(F)*/\r\n", "M", false},
                    UnchangedCase{"name_in_other_case", "/*crit(I)*/ :P /*crit(F)*/\r\n", "CRIT",
                                  false},
                    UnchangedCase{"closing_ahead_of_opening",
                                  "/*N(F)*/ :A /*N(I)*/ :B /*N(F)*/\r\n", "N", false},
                    UnchangedCase{"off_closing_inside_opening", "/*N(R)*/ :A\r\n", "N", true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CriteriaBlocks, SwitchesOnlyTheNamedBlocks) {
    const QString text = QStringLiteral("/*A(I)*/ :X /*A(F)*/ :Y /*B(I)*/ :Z /*B(F)*/\r\n");
    EXPECT_EQ(switchCriteriaBlocks(text, {QStringLiteral("B")}, false),
              QStringLiteral("/*A(I)*/ :X /*A(F)*/ :Y /*B(R) **Z B(R)*/\r\n"));
}

// Every arrangement of up to five marker fragments, both directions: the switch must end,
// and must not change the text ahead of the first opening marker it switches.
TEST(CriteriaBlocks, TerminatesOnEveryArrangementOfMarkers) {
    const QString fragments[] = {QStringLiteral("/*N(I)*/"), QStringLiteral("/*N(F)*/"),
                                 QStringLiteral("/*N(R)"),   QStringLiteral("N(R)*/"),
                                 QStringLiteral(":"),        QStringLiteral("**")};
    constexpr int count = 6;
    int texts = 0;
    for (int length = 1; length <= 5; ++length) {
        int combinations = 1;
        for (int i = 0; i < length; ++i)
            combinations *= count;
        // Reads code as a number in base 6 whose digits pick the fragments, lowest digit first.
        // For length 2, code 8 gives 8 % 6 = 2 and then 1: the (R) opening followed by the (F)
        // closing.
        for (int code = 0; code < combinations; ++code) {
            QString text;
            for (int i = 0, rest = code; i < length; ++i, rest /= count)
                text += fragments[rest % count];
            for (const bool enable : {false, true}) {
                // Switching on looks for the (R) opening, switching off for the (I) one.
                const QString opening = enable ? fragments[2] : fragments[0];
                const QString result = switchCriteriaBlocks(text, {QStringLiteral("N")}, enable);
                const qsizetype first = text.indexOf(opening);
                // Without such an opening the whole text has to come back unchanged.
                const qsizetype kept = first < 0 ? text.size() : first;
                ASSERT_EQ(result.left(kept), text.left(kept)) << text.toStdString();
            }
            ++texts;
        }
    }
    // 6 + 36 + 216 + 1296 + 7776 = 9330 texts, so the check fails if the loops skip a good part of
    // them.
    EXPECT_GT(texts, 9000);
}

} // namespace
