// Base of the module's data-entry forms: white tool-bar strip, Enter as Tab, provider flags.
#include "TCF_Global_Form7.h"

#include "platform/data/DataSet.h"
#include "platform/ui/ModuleWindow.h"
#include "platform/ui/TypedCharacter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

QFrame* whitePanel(const QString& name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::NoFrame);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    return panel;
}

/// The form font: "MS Sans Serif" 8 pt where it exists, else the nearest sans serif.
QFont formFont() {
    QFont font;
    font.setFamilies(
        {u"MS Sans Serif"_s, u"Microsoft Sans Serif"_s, u"Liberation Sans"_s, u"DejaVu Sans"_s});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

bool isInsideItemView(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w))
            return true;
    }
    return false;
}

/// Moves the grid's current cell one column to the right, from the last back to the first.
void selectNextColumn(QAbstractItemView& grid) {
    const QAbstractItemModel* model = grid.model();
    if (!model)
        return;
    const QModelIndex current = grid.currentIndex();
    const QModelIndex parent = current.isValid() ? current.parent() : grid.rootIndex();
    const int columns = model->columnCount(parent);
    if (columns == 0 || model->rowCount(parent) == 0)
        return;
    const int row = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : 0;
    const auto* table = qobject_cast<const QTableView*>(&grid);
    for (int step = 1; step <= columns; ++step) {
        const int next = (column + step) % columns;
        if (!table || !table->isColumnHidden(next)) {
            grid.setCurrentIndex(model->index(row, next, parent));
            return;
        }
    }
}

} // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_panelToolBar(whitePanel(u"Panel_ToolBar"_s, this))
    , m_panelTopToolBar(whitePanel(u"Panel_TopToolBar"_s, m_panelToolBar))
    , m_toolBar(whitePanel(u"ToolBar1"_s, m_panelToolBar))
    , m_toolBarLayout(new QHBoxLayout(m_toolBar))
    , m_bevelPanel(new QFrame(m_panelToolBar))
    , m_templateSeparator1(new QWidget(m_toolBar))
    , m_panelSeparator1(whitePanel(u"Panel_Separator_1"_s, m_toolBar)) {
    setWindowTitle(u"<Inserir um Título>"_s);
    setFixedSize(615, 335);
    setFont(formFont());
    // Dates, month names and Qt's own texts in the forms are Brazilian Portuguese.
    setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    setUpModuleWindow(this);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    // The strip: a 5-pixel white margin, the 30-pixel tool bar, and the rule under it.
    m_panelToolBar->setFixedHeight(37);
    m_panelTopToolBar->setFixedHeight(5);
    m_toolBar->setFixedHeight(30);
    m_bevelPanel->setObjectName(u"Bevel_Panel"_s);
    m_bevelPanel->setFrameShape(QFrame::HLine);
    m_bevelPanel->setFrameShadow(QFrame::Sunken);
    // A bottom-line bevel draws only its lowest two pixels; the one above is the tool bar's.
    m_bevelPanel->setFixedHeight(2);
    auto* strip = new QVBoxLayout(m_panelToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addWidget(m_panelTopToolBar);
    strip->addWidget(m_toolBar);
    strip->addWidget(m_bevelPanel);

    m_toolBarLayout->setContentsMargins(0, 2, 0, 2);
    m_toolBarLayout->setSpacing(0);
    m_toolBarLayout->setAlignment(Qt::AlignLeft);
    m_templateSeparator1->setObjectName(u"Template_Separator1"_s);
    m_templateSeparator1->setFixedSize(4, 26);
    m_panelSeparator1->setFixedSize(1, 26);
    m_toolBarLayout->addWidget(m_templateSeparator1);
    m_toolBarLayout->addWidget(m_panelSeparator1);

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(m_panelToolBar, 0, Qt::AlignTop);

    // Key preview: the form sees each key typed in any of its controls first.
    qApp->installEventFilter(this);
}

void TCF_Global_Form7::setVisible(bool visible) {
    if (visible && !m_centred) {
        m_centred = true;
        if (const QScreen* screen = this->screen())
            setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                            screen->availableGeometry()));
    }
    QDialog::setVisible(visible);
}

bool TCF_Global_Form7::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // Only the first delivery, to the focused control, not the copies its parents get.
        auto* target = static_cast<QWidget*>(watched);
        if (target == QApplication::focusWidget() && (target == this || isAncestorOf(target)) &&
            FormKeyPress(target, *static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TCF_Global_Form7::FormKeyPress(QWidget* focused, const QKeyEvent& key) {
    if (typedCharacter(key) != QChar(enterCharacter))
        return false;
    if (auto* grid = qobject_cast<QAbstractItemView*>(focused)) {
        selectNextColumn(*grid);
        return false;
    }
    // A grid's cell editor: the grid commits the cell on Enter.
    if (isInsideItemView(focused))
        return false;
    focusNextChild();
    return true;
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QWidget::keyPressEvent(event);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TCF_Global_Form7::SetFlagField(DataSet& dataSet, const QStringList& fields,
                                    ProviderFlags flags) {
    for (const QString& name : fields) {
        Field& field = dataSet.fieldByName(name);
        field.setProviderFlags(flags);
        field.setRequired(false);
    }
}

void TCF_Global_Form7::SetFlagKey(DataSet& dataSet, const QStringList& keys) {
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        Field& field = dataSet.field(i);
        if (keys.contains(field.name(), Qt::CaseSensitive))
            field.setProviderFlags(
                {ProviderFlag::InUpdate, ProviderFlag::InWhere, ProviderFlag::InKey});
        else
            field.setProviderFlags(field.providerFlags() & ~ProviderFlags(ProviderFlag::InWhere));
    }
}

} // namespace korva
