#include "platform/data/DatabaseDateText.h"

#include <gtest/gtest.h>

namespace korva {
namespace {

TEST(DatabaseDateTextTest, WritesAndReadsBackExactly) {
    const struct {
        DateTime value;
        const char* text;
    } cases[] = {
        {encodeDateTime(2024, 3, 15, 10, 20, 30), "2024-03-15 10:20:30"},
        {encodeDateTime(2024, 3, 15), "2024-03-15 00:00:00"},
        {encodeDateTime(2024, 2, 29, 23, 59, 59, 250), "2024-02-29 23:59:59.250"},
        {encodeDateTime(1899, 12, 29, 6), "1899-12-29 06:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(databaseDateTimeText(c.value), QByteArray(c.text));
        EXPECT_EQ(parseDatabaseDateTime(c.text), c.value);
    }
}

TEST(DatabaseDateTextTest, ReadsShorterForms) {
    EXPECT_EQ(parseDatabaseDateTime("2024-03-15"), encodeDateTime(2024, 3, 15));
    EXPECT_EQ(parseDatabaseDateTime("2024-03-15T10:20"), encodeDateTime(2024, 3, 15, 10, 20));
    EXPECT_EQ(parseDatabaseDateTime(" 2024-03-15 10:20:30.5 "),
              encodeDateTime(2024, 3, 15, 10, 20, 30, 500));
}

TEST(DatabaseDateTextTest, RejectsOtherText) {
    for (const char* text : {"", "15/03/2024", "2024-02-30", "2024-03-15 25:00:00",
                             "2024-03-15 10:20:30x", "2024-03-15 10", "2024-3-15"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseDatabaseDateTime(text).has_value());
    }
}

} // namespace
} // namespace korva
