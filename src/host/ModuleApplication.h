// The module's application object and the hidden window that owns its forms.
#pragma once

#include <QPointer>

#include <functional>
#include <memory>

class QApplication;
class QWidget;

namespace korva {

/// The host's QApplication when it has one; otherwise one made and owned here (a host that is
/// no Qt program). Forms of the module are owned by the hidden owner window, so they go when
/// this object goes: at the library's unload, or when the host's application is destroyed
/// first (the host then quits with the library still loaded).
class ModuleApplication {
public:
    /// Throws Error when the host runs a Qt application without widgets, since
    /// the module's forms could not be made. `beforeHostApplicationGoes` runs when the host's
    /// application is being destroyed while this object lives, before the owner window goes:
    /// the last moment at which the module's other widgets can still be freed.
    explicit ModuleApplication(std::function<void()> beforeHostApplicationGoes = {});
    ~ModuleApplication();
    ModuleApplication(const ModuleApplication&) = delete;
    ModuleApplication& operator=(const ModuleApplication&) = delete;

    QApplication* application() const;
    /// False when the module made the application itself.
    bool isHostApplication() const { return !m_ownApplication; }
    /// False once the host's application has been destroyed.
    bool alive() const { return !m_application.isNull(); }

    /// The hidden top-level window that owns the module's forms, made on the first call.
    QWidget* ownerWindow();

private:
    static void hostApplicationGoing();

    std::function<void()> m_beforeHostApplicationGoes;
    std::unique_ptr<QApplication> m_ownApplication;
    QPointer<QApplication> m_application;
    std::unique_ptr<QWidget> m_ownerWindow;
};

} // namespace korva
