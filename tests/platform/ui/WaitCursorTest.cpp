/*
 * Checks that the wait cursor is set while its object lives and gone once an exception has unwound
 * the scope, a null override cursor meaning that none is set.
 */
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

#include <stdexcept>

namespace korva {
namespace {

TEST(WaitCursor, RestoredWhenTheScopeEndsByAnError) {
    try {
        WaitCursor wait;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("falha");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace korva
