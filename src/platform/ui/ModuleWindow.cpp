// What every window of the module does when shown: Qt's own texts in Portuguese, focus frames.
#include "ModuleWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

/// How many shown windows hold the translation, and the translation itself.
struct Holders {
    int count = 0;
    std::unique_ptr<QTranslator> translator;
};

Holders& holders() {
    static Holders current;
    return current;
}

void acquire() {
    Holders& h = holders();
    if (h.count++ > 0)
        return;
    if (!h.translator) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(u"qtbase_pt_BR"_s,
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return;
        h.translator = std::move(translator);
    }
    QCoreApplication::installTranslator(h.translator.get());
}

void release() {
    Holders& h = holders();
    if (--h.count == 0 && h.translator)
        QCoreApplication::removeTranslator(h.translator.get());
}

/// Holds the translation while its window is shown (a window minimised and restored by the
/// user, a spontaneous hide and show, keeps holding it) and turns on its focus frames.
class ModuleWindowHooks : public QObject {
public:
    explicit ModuleWindowHooks(QWidget* window)
        : QObject(window) {
        window->installEventFilter(this);
        if (window->isVisible())
            hold(true);
    }
    ~ModuleWindowHooks() override { hold(false); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && !event->spontaneous()) {
            if (event->type() == QEvent::Show) {
                hold(true);
                // Qt draws focus frames only once the keyboard has moved the focus in the
                // window; the forms are used from the keyboard from the start.
                static_cast<QWidget*>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
            } else if (event->type() == QEvent::Hide)
                hold(false);
        }
        return false;
    }

private:
    void hold(bool shown) {
        if (shown == m_holding)
            return;
        m_holding = shown;
        shown ? acquire() : release();
    }

    bool m_holding = false;
};

} // namespace

void setUpModuleWindow(QWidget* window) {
    new ModuleWindowHooks(window);
}

bool qtPortugueseInstalled() {
    const Holders& h = holders();
    return h.count > 0 && h.translator != nullptr;
}

} // namespace korva
