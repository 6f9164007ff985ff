// Base of the module's data-entry forms: white tool-bar strip, Enter as Tab, provider flags.
#pragma once

#include <QDialog>

class QAbstractItemView;
class QFrame;
class QHBoxLayout;
class QKeyEvent;

namespace korva {

/// A fixed-size, screen-centred window with a white tool-bar strip across the top, in which
/// Enter moves through the fields as Tab does. Descendants set their caption and size, add
/// their buttons to ToolBar1 (toolBarLayout()) and place their controls below the strip.
/// A form neither closes on Esc nor presses a default button on Enter.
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
