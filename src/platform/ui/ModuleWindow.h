// What every window of the module does when shown: Qt's own texts in Portuguese, focus frames.
#pragma once

class QWidget;

namespace korva {

/// Makes window one of the module's windows:
/// - from its show to its hide, Qt's own texts (the print and file dialogs, the edit fields'
///   context menus, standard buttons) come from Qt's Brazilian Portuguese translation, which is
///   installed while at least one module window is shown and removed after the last one hides,
///   so the host's own translators stay as they were and its windows go back to them. Without
///   the translation file (Debian's qt6-translations-l10n) Qt's texts stay as they are;
/// - the focused control shows its focus frame from the moment the window shows, not only
///   after the first key press.
/// The window owns what this installs.
void setUpModuleWindow(QWidget* window);

/// Whether Qt's Portuguese translation is installed now.
bool qtPortugueseInstalled();

} // namespace korva
