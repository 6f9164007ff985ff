// The preview's search: a field at the tool bar's end, the hit list and the menu's keys.
#include "PreviewFind.h"

#include "platform/reporting/viewer/PageSearch.h"
#include "platform/reporting/viewer/PageViewer.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/Guarded.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// The pause after the last key before a search runs.
constexpr int kTypingPauseMs = 250;

} // namespace

// Edits in the field restart the timer, whose timeout runs searchNow. Enter, F3, Shift+F3 and a
// click in the list move the current hit and then call showCurrent, while resultsChanged from the
// search model leads to showResults. The timer and the search belong to this object, the field and
// the list to the window.
PreviewFind::PreviewFind(PageViewer& viewer, QMenu& menu, QLabel& status, QWidget& window)
    : QObject(&window)
    , m_viewer(viewer)
    , m_status(status)
    , m_search(new PageSearch(viewer, this))
    , m_field(new QLineEdit(&window))
    , m_list(new QListView(&window))
    , m_typing(new QTimer(this)) {
    m_field->setObjectName(u"EditLocalizar"_s);
    m_field->setPlaceholderText(u"Localizar"_s);
    m_field->setToolTip(u"Localizar em todas as páginas (Ctrl+F; F3 próxima, Shift+F3 anterior)"_s);
    m_field->setClearButtonEnabled(true);
    m_field->setFixedWidth(180);
    m_list->setObjectName(u"ListaOcorrencias"_s);
    m_list->setModel(m_search);
    m_list->setFixedWidth(260);
    // Lets the view measure one item and reuse its size, which matters when a common word gives a
    // long list.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps the list out of the tab order while a click still focuses it.
    m_list->setFocusPolicy(Qt::ClickFocus);
    m_list->hide();
    m_typing->setSingleShot(true);
    m_typing->setInterval(kTypingPauseMs);

    menu.addSeparator()->setObjectName(u"N4"_s);
    m_find = addMenuItem(&menu, u"Localizar1"_s, u"Localizar..."_s,
                         {QKeySequence(Qt::CTRL | Qt::Key_F)});
    m_findNext = addMenuItem(&menu, u"LocalizarProxima1"_s, u"Localizar próxima"_s,
                             {QKeySequence(Qt::Key_F3)});
    m_findPrevious = addMenuItem(&menu, u"LocalizarAnterior1"_s, u"Localizar anterior"_s,
                                 {QKeySequence(Qt::SHIFT | Qt::Key_F3)});

    // The overload without arguments uses the interval set above, and starting an active timer
    // restarts it: four letters typed 100 ms apart give one search, 250 ms after the last.
    connect(m_field, &QLineEdit::textChanged, m_typing, qOverload<>(&QTimer::start));
    connectGuarded(m_typing, &QTimer::timeout, &window, [this] { searchNow(); });
    connectGuarded(m_field, &QLineEdit::returnPressed, &window, [this] {
        // Enter can come before the pause is over, and next() would then walk the hits of the
        // previous text. When the text is already searched, its hits are kept and Enter only moves
        // on.
        if (m_typing->isActive() || m_search->text() != m_field->text())
            searchNow();
        m_search->next();
        showCurrent();
    });
    connectGuarded(m_find, &QAction::triggered, &window, [this] {
        m_field->setFocus(Qt::ShortcutFocusReason);
        m_field->selectAll();
    });
    connectGuarded(m_findNext, &QAction::triggered, &window, [this] {
        m_search->next();
        showCurrent();
    });
    connectGuarded(m_findPrevious, &QAction::triggered, &window, [this] {
        m_search->previous();
        showCurrent();
    });
    connectGuarded(m_list, &QListView::clicked, &window, [this](const QModelIndex& index) {
        m_search->gotoHit(index.row());
        showCurrent();
    });
    connectGuarded(m_search, &PageSearch::resultsChanged, &window, [this] { showResults(); });
}

void PreviewFind::searchNow() {
    // Without this, an Enter during the pause would be followed by a second search for the same
    // text.
    m_typing->stop();
    m_search->search(m_field->text());
}

QString PreviewFind::statusText(const QString& viewerStatus) const {
    const QString summary = m_search->summary();
    if (summary.isEmpty())
        return viewerStatus;
    if (m_search->currentHit() < 0)
        return summary;
    // Hits count from 0 inside and from 1 on screen: current hit 0 of 12 reads "(1 de 12)".
    return u"%1 (%2 de %3)"_s.arg(summary)
        .arg(m_search->currentHit() + 1)
        .arg(m_search->hitCount());
}

void PreviewFind::showStatus() {
    m_status.setText(statusText(m_viewer.status()));
}

void PreviewFind::showResults() {
    m_list->setVisible(m_search->hitCount() > 0);
    showStatus();
}

void PreviewFind::showCurrent() {
    if (m_search->currentHit() < 0)
        return;
    // A hit's number is also its row in the model, which the click handler relies on in the other
    // direction.
    const QModelIndex current = m_search->index(m_search->currentHit());
    // Selecting from code does not emit clicked, so this does not come back through the click
    // handler.
    m_list->setCurrentIndex(current);
    m_list->scrollTo(current);
    showStatus();
}

} // namespace korva
