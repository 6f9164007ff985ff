// The preview's search: a field at the tool bar's end, the hit list and the menu's keys.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QTimer;
class QWidget;

namespace korva {

class PageSearch;
class PageViewer;

/// Typing in the field searches every page of the viewer shortly after the last key (Enter at
/// once, then goes to the next hit); the hit list beside the thumbnails shows the hits while
/// there are any and a click goes to one; "Localizar..." (Ctrl+F) puts the focus in the field,
/// "Localizar próxima" (F3) and "Localizar anterior" (Shift+F3) go from hit to hit; the status
/// line says how many hits on how many pages. Errors go to the standard error box.
class PreviewFind : public QObject {
public:
    /// Adds the items to `menu`; the field and the list are children of `window`, for the
    /// window to place.
    PreviewFind(PageViewer& viewer, QMenu& menu, QLabel& status, QWidget& window);

    /// What the status line shows: while a search is on, its count of hits (and which one is
    /// shown), otherwise the viewer's own status.
    QString statusText(const QString& viewerStatus) const;

    QLineEdit* field() const { return m_field; }
    QListView* hitList() const { return m_list; }
    PageSearch& search() const { return *m_search; }
    QAction* find() const { return m_find; }
    QAction* findNext() const { return m_findNext; }
    QAction* findPrevious() const { return m_findPrevious; }

private:
    void searchNow();
    void showResults();
    void showCurrent();
    void showStatus();

    PageViewer& m_viewer;
    QLabel& m_status;
    PageSearch* m_search;
    QLineEdit* m_field;
    QListView* m_list;
    QTimer* m_typing;
    QAction* m_find;
    QAction* m_findNext;
    QAction* m_findPrevious;
};

} // namespace korva
