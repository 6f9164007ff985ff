// Switching the optional filter clauses ("criteria blocks") of a query's SQL text.
#include "CriteriaBlocks.h"

#include "ReplaceAll.h"

namespace korva {

namespace {

struct Markers {
    QString searchOpening;
    QString searchClosing;
    QString newOpening;
    QString newClosing;
};

Markers markersFor(const QString& name, bool enable) {
    const QString on{QStringLiteral("/*") + name + QStringLiteral("(I)*/")};
    const QString onClose{QStringLiteral("/*") + name + QStringLiteral("(F)*/")};
    const QString off{QStringLiteral("/*") + name + QStringLiteral("(R)")};
    const QString offClose{name + QStringLiteral("(R)*/")};
    if (enable)
        return {off, offClose, on, onClose};
    return {on, onClose, off, offClose};
}

QString switchBlock(const QString& block, const Markers& markers, bool enable) {
    QString text = ReplaceAll(block, markers.searchOpening, markers.newOpening);
    text = ReplaceAll(text, markers.searchClosing, markers.newClosing);
    // Off, the block is one comment: its parameters must not read as parameters any more.
    return enable ? ReplaceAll(text, QStringLiteral("**"), QStringLiteral(":"))
                  : ReplaceAll(text, QStringLiteral(":"), QStringLiteral("**"));
}

} // namespace

QString switchCriteriaBlocks(const QString& sqlText, const QStringList& names, bool enable) {
    QString text = sqlText;
    for (const QString& name : names) {
        const Markers markers = markersFor(name, enable);
        // Everything ahead of `from` is done: in a well-formed text it holds no marker left to
        // switch, so searching from there is the same as searching from the start, and it
        // guarantees an end when a switched block happens to form a new marker.
        qsizetype from = 0;
        while (true) {
            const qsizetype opening = text.indexOf(markers.searchOpening, from);
            const qsizetype closing = text.indexOf(markers.searchClosing, from);
            if (opening < 0 || closing < 0 || closing < opening + markers.searchOpening.size())
                break;
            const qsizetype end = closing + markers.searchClosing.size();
            const QString block = switchBlock(text.mid(opening, end - opening), markers, enable);
            text = text.left(opening) + block + text.mid(end);
            from = opening + block.size();
        }
    }
    return text;
}

} // namespace korva
