// The numeric edit's rules for reading its text and filtering typed characters.
#include "NumEditFilter.h"

#include "platform/core/FormatFloat.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isEditingCharacter(QChar c) {
    return c == backspaceCharacter || c == copyCharacter || c == pasteCharacter ||
           c == cutCharacter;
}

} // namespace

double numEditValue(const QString& text, const FormatSettings& settings) {
    QString digits = u"0"_s;
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (isDigit(c)) {
            digits += c;
        } else if (c == settings.decimalSeparator && !hasSeparator) {
            digits += c;
            hasSeparator = true;
        }
    }
    // "7," reads as 7: the separator alone adds nothing.
    if (digits.endsWith(settings.decimalSeparator))
        digits.chop(1);
    const double value = textToFloat(digits, settings).value_or(0.0);
    return digits != u"0"_s && text.startsWith(u'-') ? -value : value;
}

NumEditFiltered filterNumEditCharacter(const NumEditState& state, QChar typed, int decimals,
                                       const FormatSettings& settings) {
    NumEditFiltered out{state, std::nullopt, false};
    auto refuse = [&out] {
        out.beep = true;
        return out;
    };
    NumEditState& edit = out.state;
    const QChar separator = settings.decimalSeparator;

    // Mapping and acceptance.
    const QChar c = typed == u',' || typed == u'.' ? separator : typed;
    const bool isSeparator = c == separator && (c == u',' || c == u'.');
    if (!isDigit(c) && c != u'-' && !isSeparator && !isEditingCharacter(c))
        return refuse();
    const double value = numEditValue(state.text, settings);
    // Nothing may be typed in front of the minus sign.
    if (value < 0 && state.caret == 0 && state.selectionLength == 0 && c != u'-')
        return refuse();
    if (isSeparator && decimals == 0)
        return refuse();

    const bool wholeSelected = state.selectionLength == state.text.size();
    if (c == u'-') {
        // Typed over the whole text the sign goes in; anywhere else it toggles the sign in
        // place, the caret keeping its distance from the end of the text.
        if (wholeSelected) {
            out.character = c;
            return out;
        }
        if (value > 0)
            edit.text.prepend(u'-');
        else if (value < 0)
            edit.text.remove(0, 1);
        // A caret in front of a removed sign stays at the start.
        edit.caret = std::max(0, state.caret + int(edit.text.size()) - int(state.text.size()));
        edit.selectionLength = 0;
        return out;
    }

    if (isSeparator && !wholeSelected) {
        const auto existing = state.text.indexOf(separator);
        if (existing >= 0) {
            edit.caret = int(existing) + 1;
            edit.selectionLength = 0;
            return out;
        }
        // What follows the caret becomes the fraction, cut to its length.
        if (state.caret + decimals < state.text.size()) {
            edit.text.truncate(state.caret + decimals);
            edit.selectionLength = 0;
        }
    }

    // Fraction length: a digit typed into a full fraction overwrites its end.
    const auto separatorAt = edit.text.indexOf(separator);
    if (!isEditingCharacter(c) && separatorAt >= 0 && edit.caret > separatorAt &&
        edit.text.size() - separatorAt - 1 >= decimals && edit.selectionLength == 0) {
        if (edit.caret >= edit.text.size())
            return refuse();
        edit.text.chop(1);
    }

    out.character = c;
    return out;
}

} // namespace korva
