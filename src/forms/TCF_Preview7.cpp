// The report preview window: the page viewer with paging, page field, zoom and printing.
#include "TCF_Preview7.h"

#include "PreviewFind.h"
#include "PreviewQueryPump.h"
#include "SpeedButton.h"
#include "TNumEdit.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatFloat.h"
#include "platform/data/Connection.h"
#include "platform/reporting/viewer/ArchivePageSource.h"
#include "platform/reporting/viewer/PageOutline.h"
#include "platform/reporting/viewer/PageThumbnails.h"
#include "platform/reporting/viewer/PageViewer.h"
#include "platform/reporting/viewer/ReportPageSource.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/ModuleWindow.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

// Resources of a static library register only when something refers to them.
static void registerFormsGlyphs() {
    // The macro declares a function of the global namespace and cannot be used inside another one,
    // so this helper stands outside korva.
    Q_INIT_RESOURCE(forms_glyphs);
}

namespace korva {
namespace {

constexpr QColor navy(0, 0, 128);

QFrame* panel(const QString& name, QWidget* parent, QSize size, bool lowered) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFixedSize(size);
    if (lowered)
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return frame;
}

QLabel* groupCaption(const QString& name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, navy);
    label->setPalette(palette);
    return label;
}

/// A glyph the module ships, so the tool bar looks the same under every desktop theme.
QIcon glyph(const QString& name) {
    // The static runs the registration once, at the first glyph asked for and before its path is
    // looked up. The comma expression only gives the call a value to initialise with.
    static const bool registered = (registerFormsGlyphs(), true);
    Q_UNUSED(registered);
    return QIcon(u":/glyphs/forms/%1.png"_s.arg(name));
}

QToolButton* glyphButton(const QString& name, const QString& hint, const QString& glyphName,
                         QWidget* parent) {
    QToolButton* button =
        createSpeedButton({name, {}, hint, QSize(25, 25), glyph(glyphName)}, parent);
    // Overrides the style createSpeedButton chose for a glyph, which would keep room for a caption
    // that is empty here.
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

/// Lowers the list's type size, half a point at a time, until its widest item shows whole in
/// the list's fixed width: the captions are measured for a narrower type than the desktop's.
void fitItemsToWidth(QComboBox* list) {
    QFont font = list->font();
    // The width the whole control needs in a candidate font: the widest item text, plus whatever
    // frame and arrow the current style adds around it.
    const auto neededWidth = [list](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(list->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(list);
        // initFrom copies the list's present metrics, so the candidate's must replace them
        // afterwards.
        option.fontMetrics = metrics;
        return list->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), list)
            .width();
    };
    // From 8 points the sizes tried are 8, 7.5, 7, 6.5 and 6; at 6 the loop ends even if an item
    // is still too wide. A font sized in pixels reports -1 here and is left as it is.
    while (font.pointSizeF() > 6 && neededWidth(font) > list->width())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    list->setFont(font);
}

/// The page number typed: the field's value in the default number format, read as an integer.
int pageNumber(double value) {
    // Going through text rejects what a cast would quietly change: 12 reads as page 12, while a
    // fraction or a number beyond the range of int throws.
    const QString text = floatToText(value);
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok)
        throw Error(u"'%1' não é um número de página válido."_s.arg(text));
    return page;
}

} // namespace

// The order of the steps matters. createPopupMenu passes on the status label and installs a filter
// on the page field, so the tool bar and the status line are built before it. The hit list and the
// search field exist only once it has run, which is why they are placed afterwards.
// connectHandlers comes last because it refers to controls made in all the earlier steps.
TCF_Preview7::TCF_Preview7(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(u"Visualização"_s);
    resize(941, 658);
    // The module's forms are laid out for an 8-point font.
    QFont small = font();
    small.setPointSize(8);
    // Set before the children are made, since fitItemsToWidth starts from the font the zoom list
    // has at that moment.
    setFont(small);
    setUpModuleWindow(this);
    // The viewer comes first: the thumbnails and the handlers refer to it. Only a click gives
    // it the focus, so the page field stays the first control in tab order, and a click on the
    // page ends the page field's entry: the page typed there is shown.
    m_viewer = new PageViewer(this);
    m_viewer->setObjectName(u"ppViewer1"_s);
    m_viewer->setFocusPolicy(Qt::ClickFocus);
    m_thumbnails = new PageThumbnails(*m_viewer, this);
    m_thumbnails->setObjectName(u"Thumbnails"_s);
    m_outline = new PageOutline(*m_viewer, this);
    m_outline->setObjectName(u"Outline"_s);
    m_sidePanel = new QTabWidget(this);
    m_sidePanel->setObjectName(u"SidePanel"_s);
    m_sidePanel->setDocumentMode(true);
    // Like the thumbnails, the tabs take no focus: the page field stays first in tab order.
    m_sidePanel->setFocusPolicy(Qt::NoFocus);
    m_sidePanel->tabBar()->setFocusPolicy(Qt::NoFocus);
    m_sidePanel->addTab(m_thumbnails, u"Miniaturas"_s);
    m_sidePanel->addTab(m_outline, u"Estrutura"_s);
    // As narrow as the thumbnails and the two tabs allow: the page gets the rest.
    m_sidePanel->setFixedWidth(
        std::max(m_thumbnails->width(), m_sidePanel->tabBar()->sizeHint().width()));

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(createToolBar());
    auto* pages = new QHBoxLayout;
    pages->setSpacing(0);
    pages->addWidget(m_sidePanel);
    // The stretch gives the page row all the height that the tool bar and the status line leave.
    form->addLayout(pages, 1);
    form->addWidget(createStatusLine());
    createPopupMenu();
    // Added between the side panel and the viewer, so the hits appear beside the thumbnails and
    // the page narrows while they show.
    pages->addWidget(m_find->hitList());
    pages->addWidget(m_viewer, 1);
    // The stretch takes the free width and pushes the search field to the right end of the bar.
    m_toolBarRow->addStretch(1);
    m_toolBarRow->addWidget(m_find->field(), 0, Qt::AlignVCenter);
    connectHandlers();
}

TCF_Preview7::~TCF_Preview7() = default;

QWidget* TCF_Preview7::createToolBar() {
    m_toolBar = new QWidget(this);
    m_toolBar->setObjectName(u"ToolBar1"_s);
    // Holds the 50-pixel buttons and the row's margins of 2 and 1, which leaves 2 pixels for the
    // rule below.
    m_toolBar->setFixedHeight(55);
    auto* bar = new QVBoxLayout(m_toolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(2, 2, 2, 1);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignLeft);
    bar->addLayout(row, 1);
    auto* edge = new QFrame(m_toolBar);
    edge->setFrameShape(QFrame::HLine);
    edge->setFrameShadow(QFrame::Sunken);
    bar->addWidget(edge);

    const QSize buttonSize(65, 50);
    m_sair = createSpeedButton(
        {u"B_Sair"_s, u"&Sair"_s, u"Fechar a janela"_s, buttonSize, glyph(u"sair"_s)}, m_toolBar);
    m_imprime = createSpeedButton(
        {u"B_Imprime"_s, u"&Imprime"_s, u"Imprimir o relatório"_s, buttonSize, glyph(u"imprime"_s)},
        m_toolBar);
    auto* divider = new QFrame(m_toolBar);
    divider->setObjectName(u"ToolButton7"_s);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedSize(8, 50);

    // The groups inside take 155 + 2 + 138 = 295 pixels of this width; the left alignment keeps
    // them together at its start.
    QFrame* groups = panel(u"Panel4"_s, m_toolBar, QSize(543, 50), false);
    auto* groupRow = new QHBoxLayout(groups);
    groupRow->setContentsMargins(0, 0, 0, 0);
    groupRow->setSpacing(2);
    groupRow->setAlignment(Qt::AlignLeft);
    groupRow->addWidget(createPagingGroup());
    groupRow->addWidget(createZoomGroup());

    row->addWidget(m_sair);
    row->addWidget(m_imprime);
    row->addWidget(divider);
    row->addWidget(groups);
    // Kept so that the constructor can append the search field, which does not exist yet.
    m_toolBarRow = row;
    return m_toolBar;
}

QFrame* TCF_Preview7::createPagingGroup() {
    QFrame* group = panel(u"Panel2"_s, m_toolBar, QSize(155, 49), true);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(3, 1, 3, 2);
    column->setSpacing(1);
    column->addWidget(groupCaption(u"Label2"_s, u"Paginação"_s, group), 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_first = glyphButton(u"SpeedButton3"_s, u"Primeira página"_s, u"primeira"_s, group);
    m_prior = glyphButton(u"SpeedButton4"_s, u"Página anterior"_s, u"anterior"_s, group);
    m_numEdit = new TNumEdit(group);
    m_numEdit->setObjectName(u"NumEdit1"_s);
    m_numEdit->setToolTip(u"Ir para a página ..."_s);
    m_numEdit->setFixedSize(34, 24);
    m_numEdit->setAlignment(Qt::AlignCenter);
    // A page number has no fraction.
    m_numEdit->setDecimals(0);
    QFont bold = m_numEdit->font();
    bold.setBold(true);
    bold.setPointSize(10);
    m_numEdit->setFont(bold);
    // Set before any handler is connected, so it starts nothing.
    m_numEdit->setValue(1);
    m_next = glyphButton(u"SpeedButton5"_s, u"Próxima página"_s, u"proxima"_s, group);
    m_last = glyphButton(u"SpeedButton6"_s, u"Última página"_s, u"ultima"_s, group);
    // The casts give the initializer list a single element type; its order is the order on screen.
    for (QWidget* widget : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_prior),
                            static_cast<QWidget*>(m_numEdit), static_cast<QWidget*>(m_next),
                            static_cast<QWidget*>(m_last)})
        row->addWidget(widget);
    column->addLayout(row);
    return group;
}

QFrame* TCF_Preview7::createZoomGroup() {
    QFrame* group = panel(u"Panel3"_s, m_toolBar, QSize(138, 49), true);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(3, 1, 3, 2);
    column->setSpacing(1);
    column->addWidget(groupCaption(u"Label3"_s, u"Zoom"_s, group), 0, Qt::AlignHCenter);
    m_zoom = new QComboBox(group);
    m_zoom->setObjectName(u"AdrockComboBox1"_s);
    m_zoom->setToolTip(u"Zoom"_s);
    m_zoom->setEditable(false);
    m_zoom->setFixedWidth(124);
    // AdrockComboBox1Change compares these captions literally. One changed here must change there
    // too, or choosing it leaves the zoom as it was.
    m_zoom->addItems({u"Largura da Página"_s, u"Página Inteira"_s, u"Tamanho Normal"_s, u"10%"_s,
                      u"25%"_s, u"50%"_s, u"75%"_s, u"100%"_s, u"150%"_s});
    // Needs both the items and the fixed width in place, as it measures one against the other.
    fitItemsToWidth(m_zoom);
    column->addWidget(m_zoom, 0, Qt::AlignHCenter);
    return group;
}

QFrame* TCF_Preview7::createStatusLine() {
    auto* line = new QFrame(this);
    line->setObjectName(u"Panel1"_s);
    line->setFixedHeight(15);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(4, 0, 4, 0);
    m_status = new QLabel(u"..."_s, line);
    m_status->setObjectName(u"L_Status"_s);
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    m_status->setPalette(palette);
    row->addWidget(m_status, 1);
    m_cancelar = new QToolButton(line);
    m_cancelar->setObjectName(u"B_Cancelar"_s);
    m_cancelar->setText(u"Cancelar"_s);
    m_cancelar->setToolTip(u"Parar de gerar páginas; as já geradas continuam à vista"_s);
    m_cancelar->setAutoRaise(true);
    // A click leaves the focus where it is, so cancelling does not end an entry in the page field
    // and ask for the page typed there.
    m_cancelar->setFocusPolicy(Qt::NoFocus);
    m_cancelar->setFixedHeight(15);
    // ppViewer1StatusChange shows it while pages are being generated.
    m_cancelar->hide();
    row->addWidget(m_cancelar);
    return line;
}

// Items appear in the order they are made here. PreviewExport and PreviewFind add their own in
// their constructors, so where each is constructed decides where its items stand in the menu.
void TCF_Preview7::createPopupMenu() {
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(u"PopupMenu1"_s);
    m_imprime1 =
        addMenuItem(m_popupMenu, u"Imprime1"_s, u"Imprime"_s, {QKeySequence(Qt::CTRL | Qt::Key_P)});
    m_export = new PreviewExport(*m_popupMenu, *m_status, *this);
    m_popupMenu->addSeparator()->setObjectName(u"N1"_s);
    m_irParaPagina1 = addMenuItem(m_popupMenu, u"Irparapgina1"_s, u"Ir para página ..."_s,
                                  {QKeySequence(Qt::CTRL | Qt::Key_G)});
    m_zoom1 = addMenuItem(m_popupMenu, u"Zoom1"_s, u"Zoom"_s, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
    // Its field is made after the page field, which stays the first control in tab order.
    m_find = new PreviewFind(*m_viewer, *m_popupMenu, *m_status, *this);
    m_popupMenu->addSeparator()->setObjectName(u"N3"_s);
    m_sair1 = addMenuItem(m_popupMenu, u"Sair1"_s, u"Sair"_s, {QKeySequence(Qt::Key_Escape)});
    attachContextMenu(this, m_popupMenu);
    // The page field would keep Ctrl+Z (undo) to itself; the window's items come first.
    m_numEdit->installEventFilter(this);
}

void TCF_Preview7::connectHandlers() {
    connectGuarded(m_sair, &QToolButton::clicked, this, [this] { B_SairClick(); });
    connectGuarded(m_imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });
    connectGuarded(m_cancelar, &QToolButton::clicked, this, [this] { m_viewer->stopGeneration(); });
    connectGuarded(m_first, &QToolButton::clicked, this, [this] { m_viewer->firstPage(); });
    connectGuarded(m_prior, &QToolButton::clicked, this, [this] { m_viewer->priorPage(); });
    connectGuarded(m_next, &QToolButton::clicked, this, [this] { m_viewer->nextPage(); });
    connectGuarded(m_last, &QToolButton::clicked, this, [this] { m_viewer->lastPage(); });
    connectGuarded(m_numEdit, &TNumEdit::entered, this, [this] { NumEdit1Enter(); });
    connectGuarded(m_numEdit, &TNumEdit::exited, this, [this] { NumEdit1Exit(); });
    connectGuarded(
        m_numEdit, &TNumEdit::keyDown, this,
        [this](int key, Qt::KeyboardModifiers modifiers) { NumEdit1KeyDown(key, modifiers); });
    // Only a choice of the user: selecting the first item on show fires nothing.
    connectGuarded(m_zoom, &QComboBox::activated, this, [this] { AdrockComboBox1Change(); });
    connectGuarded(m_viewer, &PageViewer::pageChanged, this, [this] { ppViewer1PageChange(); });
    // Any page of the report can be typed, however many digits its number has.
    connect(m_viewer, &PageViewer::pagesAdded, this,
            [this](int count) { m_numEdit->setFittingLength(int(QString::number(count).size())); });
    connectGuarded(m_viewer, &PageViewer::statusChanged, this, [this] { ppViewer1StatusChange(); });
    connect(m_viewer, &PageViewer::generationFailed, this,
            [this](std::exception_ptr error) { reportHandlerError(this, error); });
    // Finishes a close that done() put off. The pending result is taken out first, so it is used
    // once. This relies on the viewer having left its slice when it emits the signal; otherwise
    // done() would only put the close off again.
    connect(m_viewer, &PageViewer::sliceReturned, this, [this] {
        if (m_closeAfterSlice)
            done(*std::exchange(m_closeAfterSlice, std::nullopt));
    });
    // Goes through the button because click() does nothing on a disabled one: the menu item cannot
    // print while the button is held.
    connectGuarded(m_imprime1, &QAction::triggered, this, [this] { m_imprime->click(); });
    connectGuarded(m_sair1, &QAction::triggered, this, [this] { m_sair->click(); });
    connectGuarded(m_irParaPagina1, &QAction::triggered, this,
                   [this] { m_numEdit->setFocus(Qt::ShortcutFocusReason); });
    connectGuarded(m_zoom1, &QAction::triggered, this,
                   [this] { m_zoom->setFocus(Qt::ShortcutFocusReason); });
}

void TCF_Preview7::Execute(ReportInstance& report) {
    Execute(std::make_unique<ReportPageSource>(report));
}

// Shows the window modally and returns when it is closed. Setting the source makes no pages yet:
// generation starts when the page field first gets the focus after the window shows.
void TCF_Preview7::Execute(std::unique_ptr<PageSource> source) {
    setSource(std::move(source));
    // The source refers to the caller's report: nothing of it may run once the call returns.
    const auto release = qScopeGuard([this] {
        // The guard also runs when something throws on the way. Dropping the connection destroys
        // the query pump, which gives the held controls their state back.
        m_viewer->setSource(nullptr);
        setQueryConnection(nullptr);
    });
    // Adds the maximized flag before the window is shown and keeps the other state flags.
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TCF_Preview7::ExecuteArchive(const QString& fileName) {
    // The archive source is constructed before the window opens, so an exception from its
    // constructor reaches the caller without a preview appearing.
    Execute(std::make_unique<ArchivePageSource>(fileName));
}

void TCF_Preview7::setSource(std::unique_ptr<PageSource> source) {
    m_viewer->setSource(std::move(source));
}

void TCF_Preview7::setTableExport(PreviewExport::Exporter exporter) {
    // An empty exporter hides both export items again.
    m_export->setExporter(std::move(exporter));
}

void TCF_Preview7::setQueryConnection(Connection* connection) {
    // The old pump goes first so that its destructor can restore the controls. A new pump built
    // while they were still disabled could record that as their normal state. With a null
    // connection no pump is left.
    m_queryPump.reset();
    // Only the pointer is kept, for B_ImprimeClick to cancel through, so the connection must
    // outlive its use here.
    m_queryConnection = connection;
    if (connection)
        m_queryPump = std::make_unique<PreviewQueryPump>(
            *connection, *m_viewer,
            std::vector<QObject*>{m_imprime, m_imprime1, m_export->excel(), m_export->csv()});
}

void TCF_Preview7::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window restored from the task bar is not shown anew.
    if (!event->spontaneous())
        FormShow();
}

// Closing the window, accepting and rejecting all arrive here. During a slice the result is only
// noted and the generation stopped; the sliceReturned handler then calls this again with the same
// result.
void TCF_Preview7::done(int result) {
    if (m_viewer->isInsideSlice()) {
        m_closeAfterSlice = result;
        m_viewer->stopGeneration();
        return;
    }
    // Ends the page field's entry while the window is still open, instead of as a side effect of
    // hiding it.
    if (m_numEdit->hasFocus())
        m_numEdit->clearFocus();
    QDialog::done(result);
}

bool TCF_Preview7::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends this event first to let the focused control claim a key before it is treated as a
    // shortcut. Keys that match no menu item pass on, so the field's other editing shortcuts keep
    // working.
    if (watched == m_numEdit && event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        const auto items = m_popupMenu->actions();
        for (const QAction* item : items) {
            // Separators have an empty shortcut and are passed over.
            if (!item->shortcut().isEmpty() && item->shortcut() == pressed) {
                // Returning true keeps the event from the field, and leaving it ignored tells Qt
                // that nobody claimed the key. Ctrl+Z therefore triggers the zoom item instead of
                // undoing the typing.
                event->ignore();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TCF_Preview7::FormShow() {
    // Each showing may have a new source, so the next entry into the page field has to generate
    // again.
    m_executed = false;
    m_zoom->setCurrentIndex(0);
}

void TCF_Preview7::NumEdit1Enter() {
    // The page field may take the focus again while the first slice handles events.
    if (m_executed || m_viewer->isInsideSlice())
        return;
    // The flag is set only after generate() returns, so if it throws, the next entry tries again.
    // While it is still false, the slice check above keeps a second entry from starting a nested
    // generation.
    m_viewer->generate();
    m_executed = true;
}

// Runs when the field is left and also on Enter. Text that is not a whole number throws from
// pageNumber, and the guarded handler reports it.
void TCF_Preview7::NumEdit1Exit() {
    // The page shown is no new request: it would cancel the wish to follow the generation to
    // the last page.
    const int page = pageNumber(m_numEdit->value());
    if (page != m_viewer->absolutePageNumber())
        m_viewer->gotoPage(page);
}

// Lets the page be scrolled and turned while the focus stays in the page field. Keys not listed
// here have no effect on the viewer.
void TCF_Preview7::NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    PageViewer& viewer = *m_viewer;
    // The keypad flag is ignored, so Ctrl with the keypad's Home counts as Ctrl+Home, but
    // Ctrl+Shift+Home does not.
    const bool ctrl = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    // The bottom is computed when needed: a page change may change the range.
    const auto bottom = [&viewer] { return viewer.verticalRange() - viewer.clientHeight(); };
    // Counts in the viewer's line steps, negative for up. The page turns below compare with
    // exactly 0 and bottom(), so they depend on setVerticalPosition stopping at those limits.
    const auto scrollBy = [&viewer](int steps) {
        viewer.setVerticalPosition(viewer.verticalPosition() + steps * viewer.verticalLineStep());
    };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shows the page without giving up the focus, so another number can be typed at once.
        NumEdit1Exit();
        break;
    case Qt::Key_PageUp:
        if (viewer.verticalPosition() == 0) {
            viewer.priorPage();
            // Going back lands at the end of the earlier page, so reading upwards continues
            // without a jump. bottom() is evaluated after the page change for this reason.
            viewer.setVerticalPosition(bottom());
        } else {
            scrollBy(-10);
        }
        break;
    case Qt::Key_PageDown:
        // With a range of 1200 and a client height of 500 the bottom is 700: at 700 the key turns
        // to the top of the next page, and at 300 it scrolls ten line steps.
        if (viewer.verticalPosition() == bottom()) {
            viewer.nextPage();
            viewer.setVerticalPosition(0);
        } else {
            scrollBy(10);
        }
        break;
    case Qt::Key_Home:
        if (ctrl)
            viewer.firstPage();
        else
            viewer.setVerticalPosition(0);
        break;
    case Qt::Key_End:
        if (ctrl)
            viewer.lastPage();
        else
            viewer.setVerticalPosition(bottom());
        break;
    case Qt::Key_Left:
        viewer.setHorizontalPosition(viewer.horizontalPosition() - viewer.horizontalLineStep());
        break;
    case Qt::Key_Right:
        viewer.setHorizontalPosition(viewer.horizontalPosition() + viewer.horizontalLineStep());
        break;
    case Qt::Key_Up:
        scrollBy(-1);
        break;
    case Qt::Key_Down:
        scrollBy(1);
        break;
    default:
        break;
    }
}

void TCF_Preview7::AdrockComboBox1Change() {
    // The captions that stand for a fixed percentage; the two that fit the page to the window are
    // handled separately. "Tamanho Normal" and "100%" give the same zoom.
    static const struct {
        const char16_t* item;
        int percentage;
    } percentages[] = {
        {u"Tamanho Normal", 100}, {u"10%", 10},  {u"25%", 25}, {u"50%", 50}, {u"75%", 75},
        {u"100%", 100},           {u"150%", 150}};
    const QString item = m_zoom->currentText();
    if (item == u"Largura da Página"_s) {
        m_viewer->setZoomSetting(PageViewer::ZoomSetting::PageWidth);
    } else if (item == u"Página Inteira"_s) {
        m_viewer->setZoomSetting(PageViewer::ZoomSetting::WholePage);
    } else {
        for (const auto& [text, percentage] : percentages) {
            if (item == QStringView(text)) {
                m_viewer->setZoomPercentage(percentage);
                break;
            }
        }
    }
    // Returns the focus to the page field, so the arrow and page keys scroll the page again
    // instead of changing the zoom choice. Once generation has started, m_executed keeps this new
    // entry from repeating it.
    m_numEdit->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::ppViewer1PageChange() {
    // Keeps the field equal to the page shown, so leaving it without typing makes NumEdit1Exit
    // find no difference and request nothing.
    m_numEdit->setValue(m_viewer->absolutePageNumber());
}

void TCF_Preview7::ppViewer1StatusChange() {
    // A search on shows its count of hits instead.
    m_status->setText(m_find->statusText(m_viewer->status()));
    // The button is updated only here, so it depends on a status change being signalled when
    // generation starts and when it ends.
    m_cancelar->setVisible(m_viewer->isGenerating());
}

void TCF_Preview7::B_ImprimeClick() {
    // The lambda captures this local pointer and not the window, so it cancels the connection that
    // was set when printing began. Without a connection the viewer gets an empty function.
    Connection* queries = m_queryConnection;
    m_viewer->print(queries ? std::function<void()>([queries] { queries->cancel(); })
                            : std::function<void()>());
}

void TCF_Preview7::B_SairClick() {
    // close() leads through the dialog's reject to done(), so leaving during a slice is put off in
    // the same way as with the title bar's button.
    close();
}

} // namespace korva
