#include "host/ConnectionText.h"

#include "platform/core/PrintQString.h"

#include <gtest/gtest.h>

using namespace korva;

namespace {

TEST(ConnectionText, ReadsTheFirstLineNamedByTheKeyWithoutRegardToCase) {
    const struct {
        const char* name;
        const char* text;
        const char* key;
        const char* value;
    } cases[] = {
        {"CR LF lines", "SERVER NAME=a\r\nUSER NAME=b\r\n", "USER NAME", "b"},
        {"lone CR", "SERVER NAME=a\rUSER NAME=b", "USER NAME", "b"},
        {"lone LF", "SERVER NAME=a\nUSER NAME=b", "USER NAME", "b"},
        {"LF CR is two breaks", "SERVER NAME=a\n\rUSER NAME=b", "USER NAME", "b"},
        {"lower-case name", "server name=a", "SERVER NAME", "a"},
        {"mixed-case key", "DEFAULT COMPANY=3", "Default Company", "3"},
        {"first of two wins", "PASSWORD=one\r\nPASSWORD=two", "PASSWORD", "one"},
        {"blank before =", "SERVER NAME =a", "SERVER NAME", ""},
        {"blank after = is kept", "PASSWORD= x ", "PASSWORD", " x "},
        {"blank ahead of the name", " PASSWORD=x", "PASSWORD", ""},
        {"value holds =", "PASSWORD=a=b", "PASSWORD", "a=b"},
        {"line without = never matches", "PASSWORD\r\nPASSWORD=x", "PASSWORD", "x"},
        {"empty value", "PASSWORD=\r\nPASSWORD=x", "PASSWORD", ""},
        {"absent key", "USER NAME=b", "PASSWORD", ""},
        {"empty text", "", "PASSWORD", ""},
        {"last line without break", "A=1\r\nDEFAULT COMPANY=12", "DEFAULT COMPANY", "12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConnectionText(QString::fromUtf8(c.text)).value(QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.value))
            << c.name;
    }
}

TEST(ConnectionText, TheHostsTextIsWindows1252AndANullPointerIsEmpty) {
    EXPECT_EQ(ConnectionText::fromHost("SERVER NAME=sqlite:/dados/Produ\xE7\xE3o.db\r\n")
                  .value(u"SERVER NAME"),
              QStringLiteral("sqlite:/dados/Produção.db"));
    EXPECT_EQ(ConnectionText::fromHost(nullptr).value(u"SERVER NAME"), QString());
}

} // namespace
