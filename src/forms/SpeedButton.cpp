// The flat tool-bar buttons of the module's forms.
#include "SpeedButton.h"

#include <QToolButton>

namespace korva {

// Turns a look description into a configured tool button that belongs to the given parent, working
// on copies of the button's own font and palette so that only the weight and the text colour
// change.
QToolButton* createSpeedButton(const SpeedButtonLook& look, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(look.objectName);
    button->setText(look.caption);
    button->setToolTip(look.hint);
    button->setIcon(look.glyph);
    // A null glyph gets no room reserved above the caption.
    button->setToolButtonStyle(look.glyph.isNull() ? Qt::ToolButtonTextOnly
                                                   : Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(look.size);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    return button;
}

} // namespace korva
