// A single-line edit for a number with a fixed count of decimals.
#pragma once

#include <QLineEdit>

#include <functional>

namespace korva {

/// Shows its number in fixed notation while focused, filtering each typed character so that
/// only a well-formed number fits; unfocused it paints the number with thousands separators
/// (ShowSeparator), never cut: a number wider than the edit is drawn narrower. Leaving it checks
/// the number against MinValue..MaxValue (no check when both are 0). The alignment is QLineEdit's
/// own, right after construction. The text is not meant to be set directly: use setValue.
/// Separators follow moduleFormatSettings().
class TNumEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TNumEdit(QWidget* parent = nullptr);

    /// The number read from the text (any text reads; an empty one reads 0).
    double value() const;
    /// Writes value in fixed notation; selects all when focused.
    void setValue(double value);

    int decimals() const { return m_decimals; }
    /// 0 to 255; re-formats the current value with the new count.
    void setDecimals(int decimals);

    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }

    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    /// The text holds as many characters as its width shows, and up to `length` characters
    /// (sign and separators included) even where they do not fit: the text then scrolls while
    /// typed and is drawn narrower while unfocused. 0, the default, keeps it within the width.
    int fittingLength() const { return m_fittingLength; }
    void setFittingLength(int length) { m_fittingLength = length; }

    /// Called with the control instead of the beep when the range check fails; its errors go
    /// to the standard error box.
    void setOnOutOfRange(std::function<void(TNumEdit*)> handler) {
        m_onOutOfRange = std::move(handler);
    }

    /// The text painted while unfocused.
    QString displayForm() const;

Q_SIGNALS:
    /// The focus came in (after the text was normalised, before it is selected).
    void entered();
    /// The focus left and the range check passed.
    void exited();
    /// A key went down, before the edit handles it; the key is not consumed.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool inRange() const;
    bool fitsWidth(const QString& text) const;
    /// The rectangle the text is drawn in.
    QRect textArea() const;
    void selectAllIfFocused();

    int m_decimals = 2;
    double m_minValue = 0;
    double m_maxValue = 0;
    bool m_showSeparator = true;
    int m_fittingLength = 0;
    std::function<void(TNumEdit*)> m_onOutOfRange;
    /// Between the enter and the exit processing; window switches neither enter nor exit.
    bool m_entered = false;
    /// The focus came by a mouse press: select all once that press has placed the caret.
    bool m_selectAllAfterPress = false;
};

} // namespace korva
