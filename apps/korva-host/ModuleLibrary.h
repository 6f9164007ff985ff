// The report module as the plant system loads it: dlopen and its exported functions.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace korva::host {

/// Loads the module library and resolves its exports by name. The destructor calls LibExit
/// and unloads the library, which frees the forms the module still has open. Every call
/// returns the export's status (0 success); lastError() then holds the module's message.
class ModuleLibrary {
public:
    /// Tries each path in turn; throws Error naming every path tried and why
    /// the last one failed, or an export that is missing.
    explicit ModuleLibrary(const QStringList& candidates);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    QString path() const { return m_path; }

    int DBSyncXE(const QByteArray& connectionText);
    int SetEmpresa(double company);
    int Ex_F_RMapeamentoDesossa2(bool modal);
    /// The message of the last failed export call.
    QString lastError() const;

private:
    void* m_handle = nullptr;
    QString m_path;
    int (*m_DBSyncXE)(std::uintptr_t, std::uintptr_t, const char*) = nullptr;
    int (*m_SetEmpresa)(double) = nullptr;
    int (*m_Ex_F_RMapeamentoDesossa2)(std::uintptr_t, std::uintptr_t) = nullptr;
    int (*m_LibExit)() = nullptr;
    const char* (*m_GetLastErrorText)() = nullptr;
};

/// Where to look for the module: the given path, beside the program, where the packages
/// install it (relative to the program), then the build tree.
QStringList moduleCandidates(const QString& givenPath, const QString& programFolder);

} // namespace korva::host
