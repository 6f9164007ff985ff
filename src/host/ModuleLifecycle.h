// The module's load, its use by the exports, and its tear-down.
#pragma once

class QWidget;

namespace korva {

class ConnectionText;
class ModuleApplication;

/// Runs the load sequence unless the module is loaded: the application object, the session
/// module Global_Library (connection closed), the lookup dialogs, and the module's short date
/// pattern "dd/mm/yyyy" (the host's settings are not touched). Every export calls it first.
void ensureModuleLoaded();
bool moduleLoaded();

/// The application object; loads the module when needed.
ModuleApplication& moduleApplication();
/// The hidden window that owns the module's forms (made on the first call): the parent of
/// every form the module shows.
QWidget* moduleOwnerWindow();

/// DBSyncXE: sets the database, user name, password and "DEFAULT COMPANY" of
/// Global_Library->DBXConnection from the text, in that order (a change closes an open
/// connection), then opens it with a new session. Throws DatabaseError.
void syncConnection(const ConnectionText& text);

/// SetEmpresa: makes `code` the company of the current session. Throws DatabaseError.
void setCompany(double code);

/// LibExit: frees the report forms still open (they would query a freed connection), the
/// lookup dialogs and the session module (closing the connection). Does nothing when the
/// module is not loaded, so a second call is harmless. The application object stays until the
/// library is unloaded. Throws Error and frees nothing while a window of the
/// module is busy (a modal window open, a report running): the host has called it from a
/// nested event loop of that window.
void exitModule();

} // namespace korva
