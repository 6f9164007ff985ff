// The rule for wide texts: how far a text wider than its fixed box may reach into its band.
#include "TextRoom.h"

#include <algorithm>
#include <limits>

namespace korva {

namespace {

struct Span {
    HundredthsOfMm from;
    HundredthsOfMm to;
};

Span horizontal(const StampItem& item) {
    return {item.x, item.x + item.width};
}

Span vertical(const StampItem& item) {
    return {item.y, item.y + item.height};
}

/// Whether `other` shares some of the height of `box` (a rule along its top or bottom does not).
bool beside(const StampItem& box, const StampItem& other) {
    const Span a = vertical(box);
    const Span b = vertical(other);
    return b.from < a.to && b.to > a.from;
}

/// How far right a text in `box` may reach past `other`: where `other` begins when it lies to the
/// right, its right edge when it encloses the box, the box's own edge when it overlaps it there.
HundredthsOfMm rightLimit(Span box, Span other) {
    if (other.from >= box.to)
        return other.from;
    if (other.to <= box.to)
        return std::numeric_limits<HundredthsOfMm>::max(); // to the left: no limit on the right
    return other.from <= box.from ? other.to : box.to;
}

HundredthsOfMm leftLimit(Span box, Span other) {
    if (other.to <= box.from)
        return other.to;
    if (other.from >= box.from)
        return std::numeric_limits<HundredthsOfMm>::min();
    return other.to >= box.to ? other.from : box.from;
}

} // namespace

void assignTextRooms(std::vector<StampItem>& items, HundredthsOfMm bandLeft,
                     HundredthsOfMm bandRight) {
    for (StampItem& text : items) {
        const bool isText =
            text.kind == StampItem::Kind::Text || text.kind == StampItem::Kind::Slot;
        if (!isText || !text.clip)
            continue;
        const Span box = horizontal(text);
        HundredthsOfMm left = std::min(bandLeft, box.from);
        HundredthsOfMm right = std::max(bandRight, box.to);
        for (const StampItem& other : items) {
            if (&other == &text || !beside(text, other))
                continue;
            left = std::max(left, leftLimit(box, horizontal(other)));
            right = std::min(right, rightLimit(box, horizontal(other)));
        }
        text.roomLeft = text.align == TextAlign::Right || text.align == TextAlign::Centre
                            ? std::min(left, box.from)
                            : box.from;
        text.roomRight = text.align == TextAlign::Left || text.align == TextAlign::Centre
                             ? std::max(right, box.to)
                             : box.to;
    }
}

} // namespace korva
