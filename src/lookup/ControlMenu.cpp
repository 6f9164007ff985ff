// A control's own context menu with shortcuts that take precedence over the window's.
#include "ControlMenu.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace korva {
namespace {

/// Claims the keys of the menu's shortcuts for the control it watches.
class ControlMenuKeys : public QObject {
public:
    ControlMenuKeys(QMenu* menu, QObject* parent)
        : QObject(parent)
        , m_menu(menu) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool override = event->type() == QEvent::ShortcutOverride;
        if (!override && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        QAction* item = itemFor(*static_cast<QKeyEvent*>(event));
        if (!item)
            return QObject::eventFilter(watched, event);
        // Accepting the override keeps the window's shortcuts out; the key press that follows
        // triggers the item.
        event->accept();
        if (!override)
            item->trigger();
        return true;
    }

private:
    QAction* itemFor(const QKeyEvent& key) const {
        // The keypad's Enter matches the shortcut Enter, as the window's shortcuts do.
        const QKeySequence pressed(
            QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
        const auto items = m_menu->actions();
        for (QAction* item : items) {
            if (item->isEnabled() && item->shortcuts().contains(pressed))
                return item;
        }
        return nullptr;
    }

    QMenu* m_menu;
};

} // namespace

void attachControlMenu(QWidget* control, QMenu* menu) {
    control->installEventFilter(new ControlMenuKeys(menu, control));
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                     [control, menu](const QPoint& at) { menu->popup(control->mapToGlobal(at)); });
}

} // namespace korva
