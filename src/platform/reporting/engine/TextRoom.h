// The rule for wide texts: how far a text wider than its fixed box may reach into its band.
#pragma once

#include "platform/reporting/page/StampTable.h"

#include <vector>

namespace korva {

/// Gives each clipped text of a band's drawing its room: its box, widened on the side(s) its
/// alignment grows toward (right for left-aligned text, left for right-aligned, both for
/// centred) through the free space of the band, up to the nearest other drawing beside it or
/// the band's edge (bandLeft..bandRight, from the page's left edge). A drawing that encloses
/// the box (a frame or a cell) limits it at its own edges; one that overlaps the box's side
/// leaves that side where it is. Only drawings that share some of the box's height count.
void assignTextRooms(std::vector<StampItem>& items, HundredthsOfMm bandLeft,
                     HundredthsOfMm bandRight);

} // namespace korva
