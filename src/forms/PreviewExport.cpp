// The preview's export of the report's rows: "Exportar para Excel..." and "Exportar para CSV...".
#include "PreviewExport.h"

#include "platform/core/Errors.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace korva {

// Two menu actions share one save routine and differ only in the caption, filter and suffix they
// pass to it. The routine depends on a replaceable exporter function: while that is empty both
// actions stay hidden, which is also the state the constructor leaves. A run goes from the file
// dialog through the suffix check to the exporter, and ends in the status label or in an Error
// that carries the file name.
PreviewExport::PreviewExport(QMenu& menu, QLabel& status, QWidget& window)
    : QObject(&window)
    , m_status(status)
    , m_window(window) {
    m_excel = addMenuItem(&menu, u"Exportarparaexcel1"_s, u"Exportar para Excel..."_s, {});
    m_csv = addMenuItem(&menu, u"ExportarparaCSV1"_s, u"Exportar para CSV..."_s, {});
    connectGuarded(m_excel, &QAction::triggered, &window, [this] {
        exportTo(u"Exportar para Excel"_s, u"Pasta de trabalho do Excel (*.xlsx)"_s, u"xlsx"_s);
    });
    connectGuarded(m_csv, &QAction::triggered, &window, [this] {
        exportTo(u"Exportar para CSV"_s, u"Texto separado (*.csv)"_s, u"csv"_s);
    });
    setExporter({});
}

void PreviewExport::setExporter(Exporter exporter) {
    m_exporter = std::move(exporter);
    m_excel->setVisible(bool(m_exporter));
    m_csv->setVisible(bool(m_exporter));
}

void PreviewExport::exportTo(const QString& caption, const QString& filter, const QString& suffix) {
    // Calling an empty std::function would throw, so a trigger without an exporter ends here.
    if (!m_exporter)
        return;
    QFileDialog dialog(&m_window, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // With the suffix xlsx, "vendas.csv" becomes "vendas.csv.xlsx", while "Vendas.XLSX" stays as
    // typed.
    QString fileName = dialog.selectedFiles().constFirst();
    // The extension chooses the format: a name typed with another one gets the dialog's too.
    if (!fileName.endsWith(u'.' + suffix, Qt::CaseInsensitive))
        fileName += u'.' + suffix;
    std::int64_t rows = 0;
    try {
        // Destroyed on leaving the try block, before the catch body or the status text runs.
        const WaitCursor busy;
        rows = m_exporter(fileName);
    } catch (const Error& error) {
        // Only Error gets the file name added; other exception types pass through unchanged.
        throw Error(u"Não foi possível exportar para \"%1\": %2"_s.arg(fileName, error.message()));
    }
    m_status.setText(u"%1 linhas exportadas para %2"_s.arg(
        QLocale(QLocale::Portuguese, QLocale::Brazil).toString(qlonglong(rows)), fileName));
}

} // namespace korva
