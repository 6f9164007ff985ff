#include "query/ReplaceAll.h"

#include "platform/core/PrintQString.h"

#include <gtest/gtest.h>

using namespace korva;

namespace {

TEST(ReplaceAll, ReplacesLeftToRightWithoutOverlapsOrRescanning) {
    const struct {
        const char* text;
        const char* oldText;
        const char* newText;
        const char* expected;
    } cases[] = {
        {"a:b:c", ":", "**", "a**b**c"},
        {"***", "**", ":", ":*"},     // leftmost two, the third stays
        {"abc", "x", "y", "abc"},     // nothing to replace
        {"abc", "", "y", "abc"},      // empty old text finds nothing
        {"aaa", "a", "aa", "aaaaaa"}, // inserted text is not searched again
        {"Aa", "a", "b", "Ab"},       // case-sensitive
        {"::", ":", "", ""},          // removal
        {"", ":", "**", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceAll(QString::fromUtf8(c.text), QString::fromUtf8(c.oldText),
                             QString::fromUtf8(c.newText)),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.oldText;
    }
}

} // namespace
