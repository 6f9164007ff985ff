// Base of the module's data-entry forms: white tool-bar strip, Enter as Tab, provider flags.
#pragma once

#include "platform/data/Field.h"

#include <QDialog>
#include <QStringList>

class QFrame;
class QHBoxLayout;
class QKeyEvent;

namespace korva {

class DataSet;

/// A fixed-size, screen-centred window with a white tool-bar strip across the top, in which
/// Enter moves through the fields as Tab does. Descendants set their caption and size, add
/// their buttons to ToolBar1 (toolBarLayout()) and place their controls below the strip, at
/// fixed positions or in a widget added to the form's vertical layout.
/// A form neither closes on Esc nor presses a default button on Enter. Two helpers mark the
/// fields of an open data set for the provider that writes its changes back.
class TCF_Global_Form7 : public QDialog {
    Q_OBJECT

public:
    explicit TCF_Global_Form7(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar() const { return m_panelToolBar; }
    QFrame* Panel_TopToolBar() const { return m_panelTopToolBar; }
    QWidget* ToolBar1() const { return m_toolBar; }
    QFrame* Bevel_Panel() const { return m_bevelPanel; }
    QWidget* Template_Separator1() const { return m_templateSeparator1; }
    QFrame* Panel_Separator_1() const { return m_panelSeparator1; }
    /// ToolBar1's row, left to right; a widget added here goes after the last one.
    QHBoxLayout* toolBarLayout() const { return m_toolBarLayout; }

    void setVisible(bool visible) override;

    /// Gives each named field exactly `flags` and makes it not required, in list order. A name
    /// the data set lacks throws its field-not-found error; the names before it stay set.
    static void SetFlagField(DataSet& dataSet, const QStringList& fields, ProviderFlags flags);
    /// The fields named in keys (exact case) get exactly {in update, in WHERE, in key}; every
    /// other field leaves the WHERE clause, keeping its other flags. Unknown names are ignored.
    static void SetFlagKey(DataSet& dataSet, const QStringList& keys);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Key preview of every key typed in the form; true when the key is consumed.
    bool FormKeyPress(QWidget* focused, const QKeyEvent& key);

    QFrame* m_panelToolBar;
    QFrame* m_panelTopToolBar;
    QWidget* m_toolBar;
    QHBoxLayout* m_toolBarLayout;
    QFrame* m_bevelPanel;
    QWidget* m_templateSeparator1;
    QFrame* m_panelSeparator1;
    bool m_centred = false;
};

} // namespace korva
