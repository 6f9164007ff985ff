// The report module as the plant system loads it: dlopen and its exported functions.
#include "ModuleLibrary.h"

#include "platform/core/Errors.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace korva::host {

namespace {

// Loads the report module at run time and forwards typed calls to its exported C functions. The
// constructor takes the first candidate that loads and resolves the exports at once, so a
// constructed object has no null function pointer. resolve() deduces the pointer type from the
// member it fills; nothing checks that type against the library, so the declarations in the class
// must match the exports.
template <typename Function> void resolve(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        throw Error(u"The report module lacks the export "_s + QLatin1StringView(name));
}

} // namespace

ModuleLibrary::ModuleLibrary(const QStringList& candidates) {
    QString why;
    for (const QString& candidate : candidates) {
        if (!QFile::exists(candidate)) {
            why += u"\n  %1: not found"_s.arg(candidate);
            continue;
        }
        // RTLD_NOW binds the module's undefined functions during loading, so a missing one fails
        // here with a reason and not in the middle of a later call.
        m_handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle) {
            m_path = candidate;
            break;
        }
        why += u"\n  %1: %2"_s.arg(candidate, QString::fromLocal8Bit(dlerror()));
    }
    if (!m_handle)
        throw Error(u"Cannot load the report module:"_s + why);
    try {
        resolve(m_handle, "DBSyncXE", m_DBSyncXE);
        resolve(m_handle, "SetEmpresa", m_SetEmpresa);
        resolve(m_handle, "Ex_F_RMapeamentoDesossa2", m_Ex_F_RMapeamentoDesossa2);
        resolve(m_handle, "LibExit", m_LibExit);
        resolve(m_handle, "GetLastErrorText", m_GetLastErrorText);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the handle must be closed here.
        dlclose(m_handle);
        throw;
    }
}

ModuleLibrary::~ModuleLibrary() {
    // LibExit is code inside the module and must run before dlclose() can unmap it.
    m_LibExit();
    dlclose(m_handle);
}

int ModuleLibrary::DBSyncXE(const QByteArray& connectionText) {
    return m_DBSyncXE(0, 0, connectionText.constData());
}

int ModuleLibrary::SetEmpresa(double company) {
    return m_SetEmpresa(company);
}

int ModuleLibrary::Ex_F_RMapeamentoDesossa2(bool modal) {
    return m_Ex_F_RMapeamentoDesossa2(0, modal ? 1 : 0);
}

QString ModuleLibrary::lastError() const {
    return QString::fromUtf8(m_GetLastErrorText());
}

QStringList moduleCandidates(const QString& givenPath, const QString& programFolder) {
    // A path given by the user is the only candidate: if it fails to load, no default place is
    // tried.
    if (!givenPath.isEmpty())
        return {givenPath};
    const QDir folder(programFolder);
    return {folder.filePath(u"libmapeamento_desossa.so"_s),
            QDir::cleanPath(folder.filePath(QString::fromUtf8(KORVA_INSTALLED_MODULE))),
            QString::fromUtf8(KORVA_MODULE_PATH)};
}

} // namespace korva::host
