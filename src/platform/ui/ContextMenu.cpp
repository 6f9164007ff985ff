// Context menus whose items carry the window's keyboard shortcuts.
#include "ContextMenu.h"

#include <QMenu>
#include <QWidget>

namespace korva {

QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption,
                     const QList<QKeySequence>& shortcuts) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcuts(shortcuts);
    return item;
}

void attachContextMenu(QWidget* target, QMenu* menu) {
    // An action's shortcut is live only while a visible widget in the active window holds it;
    // the hidden menu alone does not count.
    const auto actions = menu->actions();
    for (QAction* action : actions)
        action->setShortcutContext(Qt::WindowShortcut);
    target->addActions(actions);
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(target, &QWidget::customContextMenuRequested, menu,
                     [target, menu](const QPoint& at) { menu->popup(target->mapToGlobal(at)); });
}

} // namespace korva
