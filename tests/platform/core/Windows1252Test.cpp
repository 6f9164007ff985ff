#include "platform/core/Windows1252.h"

#include "PrintQString.h"

#include <gtest/gtest.h>

using namespace korva;

namespace {

TEST(Windows1252, EncodesTheCodePageAndMarksTheRest) {
    const QString text = QString::fromUtf8("Ação ü € – “x” ™ Ÿ − 𝄞 \x01");
    EXPECT_EQ(toWindows1252(text),
              QByteArray("A\xe7\xe3o \xfc \x80 \x96 \x93x\x94 \x99 \x9f ? ? \x01"));
}

TEST(Windows1252, EveryByteDecodesAndEncodesBack) {
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const QString text = fromWindows1252(all);
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0xE7), QChar(0xE7));
    EXPECT_EQ(toWindows1252(text), all);
}

} // namespace
