// Context menus whose items carry the window's keyboard shortcuts.
#pragma once

#include <QKeySequence>
#include <QList>

class QAction;
class QMenu;
class QString;
class QWidget;

namespace korva {

/// Appends an item named `name` (the name tests and the window's code find it by) with its
/// caption and shortcuts, the first of them the one the menu shows.
QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption,
                     const QList<QKeySequence>& shortcuts);

/// Makes menu the context menu of target and puts its items' shortcuts in force wherever the
/// focus is in target's window (while target is visible).
void attachContextMenu(QWidget* target, QMenu* menu);

} // namespace korva
