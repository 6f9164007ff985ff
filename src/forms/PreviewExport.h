// The preview's export of the report's rows: "Exportar para Excel..." and "Exportar para CSV...".
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace korva {

/// Two menu items that ask for a file name and hand it to the exporter of the report shown;
/// hidden while there is no exporter (an archive has pages, not rows). The status line then
/// tells how many rows went where. Errors go to the standard error box.
class PreviewExport : public QObject {
public:
    /// Writes the rows to a .xlsx or .csv file; returns how many. Throws on failure.
    using Exporter = std::function<std::int64_t(const QString& fileName)>;

    /// Adds the items to `menu`; `window` parents the file dialog and error box.
    PreviewExport(QMenu& menu, QLabel& status, QWidget& window);

    void setExporter(Exporter exporter);

    QAction* excel() const { return m_excel; }
    QAction* csv() const { return m_csv; }

private:
    void exportTo(const QString& caption, const QString& filter, const QString& suffix);

    QLabel& m_status;
    QWidget& m_window;
    QAction* m_excel = nullptr;
    QAction* m_csv = nullptr;
    Exporter m_exporter;
};

} // namespace korva
