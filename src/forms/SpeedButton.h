// The flat tool-bar buttons of the module's forms.
#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

class QToolButton;
class QWidget;

namespace korva {

struct SpeedButtonLook {
    QString objectName;
    QString caption; ///< with its "&" mnemonic
    QString hint;    ///< shown as the tooltip
    QSize size;
    QIcon glyph; ///< drawn above the caption
};

/// A flat button that never takes the focus, its caption bold navy under its glyph, so
/// clicking it leaves the focus in the control being edited.
QToolButton* createSpeedButton(const SpeedButtonLook& look, QWidget* parent);

} // namespace korva
