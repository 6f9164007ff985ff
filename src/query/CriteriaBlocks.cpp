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
        // One pass per name, from the text as the previous name left it. Searching on after
        // each switched block, never inside what was just written, guarantees an end when a
        // switched block happens to form a new marker; in a well-formed text nothing is left
        // behind to switch.
        QString switched;
        switched.reserve(text.size());
        qsizetype from = 0;
        while (true) {
            const qsizetype opening = text.indexOf(markers.searchOpening, from);
            const qsizetype closing = text.indexOf(markers.searchClosing, from);
            if (opening < 0 || closing < 0 || closing < opening + markers.searchOpening.size())
                break;
            const qsizetype end = closing + markers.searchClosing.size();
            switched += QStringView(text).mid(from, opening - from);
            switched += switchBlock(text.mid(opening, end - opening), markers, enable);
            from = end;
        }
        switched += QStringView(text).mid(from);
        text = std::move(switched);
    }
    return text;
}

} // namespace korva
