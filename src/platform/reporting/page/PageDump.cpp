/*
 * Writes pages as text, one line per drawing in the order the page visits them. Numbers are
 * formatted the same in every locale, so listings can be compared as strings.
 */
#include "PageDump.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

QString mm(double value) {
    // Two decimals match the page model's hundredths: 12.5 becomes "12.50".
    return QString::number(value, 'f', 2);
}

QString colour(const std::optional<QColor>& value) {
    return value ? value->name() : u"none"_s;
}

QString box(const QRectF& rect) {
    return u"%1 %2 %3 %4"_s.arg(mm(rect.left()), mm(rect.top()), mm(rect.width()),
                                mm(rect.height()));
}

QString describe(const PageItem& item) {
    switch (item.kind) {
    case PageItem::Kind::Text: {
        // Indexed by the numeric value of the item's alignment, so the order here must follow
        // TextAlign.
        static const QString aligns[] = {u"left"_s, u"right"_s, u"centre"_s};
        QString font = item.font->family + u' ' + QString::number(item.font->pointSize);
        if (item.font->bold)
            font += u" bold"_s;
        if (item.font->italic)
            font += u" italic"_s;
        // One arg() call with all the strings fills the places at once, so a "%1" inside the
        // item's text is printed as it is.
        return u"text %1 %2 \"%3\" %4"_s.arg(box(item.box), aligns[static_cast<int>(item.align)],
                                             item.text, font);
    }
    case PageItem::Kind::Rect:
        return u"rect %1 fill=%2 stroke=%3"_s.arg(box(item.box), colour(item.fill),
                                                  colour(item.stroke));
    case PageItem::Kind::Line:
        // Gives both end points, unlike the other kinds, which give a corner and a size.
        return u"line %1 %2 %3 %4 pen=%5"_s.arg(mm(item.box.left()), mm(item.box.top()),
                                                mm(item.box.right()), mm(item.box.bottom()),
                                                mm(item.pen));
    case PageItem::Kind::Image:
        return u"image %1 %2x%3"_s.arg(box(item.box))
            .arg(item.image->width())
            .arg(item.image->height());
    }
    return {};
}

} // namespace

QString dumpPage(const Page& page) {
    QStringList lines;
    page.forEachItem([&lines](const PageItem& item) { lines.append(describe(item)); });
    return lines.join(u'\n');
}

QString dumpPages(const std::vector<Page>& pages) {
    QString result;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The printed number may repeat or restart, so the position in the vector, from 1, follows
        // in brackets.
        result += u"page %1 (%2)\n"_s.arg(pages[i].number()).arg(i + 1);
        const QString body = dumpPage(pages[i]);
        // A page without drawings leaves just its heading, with no blank line.
        if (!body.isEmpty())
            result += body + u'\n';
    }
    return result;
}

} // namespace korva
