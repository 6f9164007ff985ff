// Context menus whose items carry the window's keyboard shortcuts.
#pragma once

class QMenu;
class QWidget;

namespace korva {

/// Makes menu the context menu of target and puts its items' shortcuts in force wherever the
/// focus is in target's window (while target is visible).
void attachContextMenu(QWidget* target, QMenu* menu);

} // namespace korva
