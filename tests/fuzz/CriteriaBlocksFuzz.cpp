// Switching criteria blocks of any text on and off never hangs or fails, also when the text
// is switched back and forth.
#include "query/CriteriaBlocks.h"

#include <cstddef>
#include <cstdint>

using namespace korva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The report's own block names, and a short one that malformed markers can hit often.
    static const QStringList names{QStringLiteral("CRITERIO-00"), QStringLiteral("CRITERIO-01"),
                                   QStringLiteral("A")};
    const QString sql =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString off = switchCriteriaBlocks(sql, names, false);
    const QString on = switchCriteriaBlocks(sql, names, true);
    switchCriteriaBlocks(off, names, true);
    switchCriteriaBlocks(on, names, false);
    return 0;
}
