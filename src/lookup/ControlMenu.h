// A control's own context menu, whose shortcuts win over the window's while the control has
// the focus.
#pragma once

class QMenu;
class QWidget;

namespace korva {

/// Makes `menu` the context menu of `control`. While `control` has the focus, a key that is the
/// shortcut of one of the menu's enabled items triggers that item and goes no further: neither
/// the control nor the window's shortcuts (attachContextMenu) see it.
void attachControlMenu(QWidget* control, QMenu* menu);

} // namespace korva
