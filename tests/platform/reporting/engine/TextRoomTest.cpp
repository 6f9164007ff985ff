// The room of wide texts: how far a clipped text may reach into the free space of its band.
#include "platform/reporting/engine/TextRoom.h"

#include <gtest/gtest.h>

#include <vector>

namespace korva {
namespace {

// Each text made here covers the heights 100 to 400, so two of them in one band always stand side
// by side and can limit each other. Clipping is on because the growth cases need it; the second
// test turns it off.
StampItem text(TextAlign align, HundredthsOfMm x, HundredthsOfMm width) {
    StampItem item;
    item.kind = StampItem::Kind::Slot;
    item.align = align;
    item.clip = true;
    item.x = x;
    item.y = 100;
    item.width = width;
    item.height = 300;
    return item;
}

StampItem drawing(StampItem::Kind kind, HundredthsOfMm x, HundredthsOfMm y, HundredthsOfMm width,
                  HundredthsOfMm height) {
    StampItem item;
    item.kind = kind;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    return item;
}

// The expected left and right are positions in the band, not widths or distances: a box that gains
// nothing on its right expects 2000, its own edge.
struct RoomCase {
    const char* name;
    TextAlign align;
    std::vector<StampItem> others;
    HundredthsOfMm left;
    HundredthsOfMm right;
};

TEST(TextRoom, GrowsTowardItsAlignmentUpToTheNearestDrawingOrTheBandEdge) {
    // The text's box is 1000..2000 in a band 0..5000; drawings share its height unless said.
    const auto label = [](HundredthsOfMm x, HundredthsOfMm width) {
        return text(TextAlign::Left, x, width);
    };
    // The texts in the fourth case cover 3000..3500, 2500..2800 and 200..600, so the nearest edges
    // are 600 and 2500 whatever the order of the list. The cell spans 800..2300 and holds the
    // whole box, so its own sides are the limits. The last neighbour covers 1800..2500 and already
    // crosses the right edge at 2000, which stays put while the left side still runs to 0.
    const RoomCase cases[] = {
        {"left-aligned grows right to the band's edge", TextAlign::Left, {}, 1000, 5000},
        {"right-aligned grows left to the band's edge", TextAlign::Right, {}, 0, 2000},
        {"centred grows both ways", TextAlign::Centre, {}, 0, 5000},
        {"up to the nearest text on each side",
         TextAlign::Centre,
         {label(3000, 500), label(2500, 300), label(200, 400)},
         600,
         2500},
        {"a vertical rule stops it",
         TextAlign::Left,
         {drawing(StampItem::Kind::Line, 2400, 0, 0, 500)},
         1000,
         2400},
        {"a rule along the box's top does not",
         TextAlign::Left,
         {drawing(StampItem::Kind::Line, 0, 100, 5000, 0)},
         1000,
         5000},
        {"a drawing above the text does not",
         TextAlign::Centre,
         {drawing(StampItem::Kind::Rect, 0, 0, 900, 100)},
         0,
         5000},
        {"an enclosing cell bounds it at the cell's edges",
         TextAlign::Centre,
         {drawing(StampItem::Kind::Rect, 800, 50, 1500, 400)},
         800,
         2300},
        {"a neighbour overlapping the box's right side keeps that side",
         TextAlign::Centre,
         {label(1800, 700)},
         0,
         2000},
    };
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StampItem> items = c.others;
        // The text under test goes in last, so that items.back() finds it however many drawings
        // the case has.
        items.push_back(text(c.align, 1000, 1000));
        assignTextRooms(items, 0, 5000);
        EXPECT_EQ(items.back().roomLeft, c.left);
        EXPECT_EQ(items.back().roomRight, c.right);
    }
}

TEST(TextRoom, LeavesFitTextsAndDrawingsAlone) {
    std::vector<StampItem> items{text(TextAlign::Left, 1000, 1000),
                                 drawing(StampItem::Kind::Rect, 0, 0, 500, 500)};
    items[0].clip = false;
    assignTextRooms(items, 0, 5000);
    EXPECT_EQ(items[0].roomLeft, 0);
    EXPECT_EQ(items[0].roomRight, 0);
    EXPECT_EQ(items[1].roomRight, 0);
}

} // namespace
} // namespace korva
