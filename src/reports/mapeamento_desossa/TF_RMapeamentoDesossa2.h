// The deboning mapping report's parameter form: the choices, the run, preview and print.
#pragma once

#include "ChamberDisplay.h"
#include "ReportChoices.h"
#include "forms/TCF_Print_Form7.h"
#include "platform/reporting/devices/print/ReportPrintJob.h"

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPrinter;
class QRadioButton;

namespace korva {

class Connection;
class LookupComboBox;
class MaskedDateEdit;
class MapeamentoDesossaData;
class MapeamentoDesossaReport;
class ReportInstance;
struct RunInfo;

/// "Mapeamento Desossa": line, family, market, the date filter (one slaughter date or a period
/// of deboning entries), the sequestration choice and the chamber display mode. Each show sets
/// the defaults from the server's clock and the lists. "&Visualiza" and "&Imprime" run the
/// report (B_VisualizaClick) behind the print form's click guard. The form owns the report's
/// data component and both templates; their queries run on the connection given.
class TF_RMapeamentoDesossa2 : public TCF_Print_Form7 {
    Q_OBJECT

public:
    /// The connection must outlive the form. Throws TemplateError when a template cannot load.
    explicit TF_RMapeamentoDesossa2(Connection& connection, QWidget* parent = nullptr);
    ~TF_RMapeamentoDesossa2() override;

    LookupComboBox* DBLookupComboBoxLinha() const { return m_linha; }
    LookupComboBox* DbFamilia() const { return m_familia; }
    LookupComboBox* DBMercadoDestino() const { return m_mercado; }
    QRadioButton* RBData() const { return m_rbData; }
    MaskedDateEdit* cxDateEditDataAbate() const { return m_dataAbate; }
    QRadioButton* RBEntrada() const { return m_rbEntrada; }
    MaskedDateEdit* cxDateEditDataDesossaInicial() const { return m_desossaInicial; }
    MaskedDateEdit* cxDateEditDataDesossaFinal() const { return m_desossaFinal; }
    QCheckBox* cbCamarasSequestro() const { return m_sequestro; }
    /// The chamber display radio group: "Código" (id 0) and "Descrição" (id 1).
    QWidget* rdgModoExibicaoCamara() const { return m_modoCamara; }
    QButtonGroup* modoExibicaoCamaraItems() const { return m_modoCamaraItems; }
    QLabel* Label1() const { return m_label1; }
    QLabel* Label2() const { return m_label2; }
    QLabel* Label3() const { return m_label3; }
    QLabel* Label4() const { return m_label4; }

    MapeamentoDesossaData& data() const { return *m_data; }
    MapeamentoDesossaReport& report() const { return *m_report; }

    /// The choices as the controls and the lists' current rows hold them now.
    ReportChoices choices() const;
    /// The item index of rdgModoExibicaoCamara as the template it selects.
    ChamberDisplay chamberDisplay() const;
    int referencia_rastreabilidade() const;
    bool ImprimiDataEmissao() const;

    /// Sets up the printer for a print request; false cancels it (nothing printed). The
    /// default shows the print dialog (printer, page range, copies, print to file).
    void setPrintSetup(PrintSetup setup);

protected:
    void showEvent(QShowEvent* event) override;
    /// The report run, for both buttons; the sender tells preview from print.
    void B_VisualizaClick(QObject* sender) override;
    void B_ImprimeClick(QObject* sender) override;

private:
    void createControls();
    void FormShow();
    void RBDataClick();
    void RBEntradaClick();
    /// Sends the template to the printer the print setup chose (or to a PDF or archive file).
    void printTemplate(ReportInstance& output, const RunInfo& info);

    std::unique_ptr<MapeamentoDesossaData> m_data;
    std::unique_ptr<MapeamentoDesossaReport> m_report;
    Connection& m_connection;
    PrintSetup m_printSetup;

    LookupComboBox* m_linha = nullptr;
    LookupComboBox* m_familia = nullptr;
    LookupComboBox* m_mercado = nullptr;
    QRadioButton* m_rbData = nullptr;
    MaskedDateEdit* m_dataAbate = nullptr;
    QRadioButton* m_rbEntrada = nullptr;
    MaskedDateEdit* m_desossaInicial = nullptr;
    MaskedDateEdit* m_desossaFinal = nullptr;
    QCheckBox* m_sequestro = nullptr;
    QWidget* m_modoCamara = nullptr;
    QButtonGroup* m_modoCamaraItems = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label4 = nullptr;
};

} // namespace korva
