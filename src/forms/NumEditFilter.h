// The numeric edit's rules for reading its text and filtering typed characters.
#pragma once

#include "platform/core/FormatSettings.h"

#include <QChar>
#include <QString>

#include <optional>

namespace korva {

/// Control characters that edit rather than type: backspace, copy, paste and cut.
inline constexpr char16_t backspaceCharacter = 8;
inline constexpr char16_t copyCharacter = 3;
inline constexpr char16_t pasteCharacter = 22;
inline constexpr char16_t cutCharacter = 24;

/// Text, caret and selection of the edit; with a selection the caret is its start.
struct NumEditState {
    QString text;
    int caret = 0;
    int selectionLength = 0;

    friend bool operator==(const NumEditState&, const NumEditState&) = default;
};

/// What the character filter made of one typed character.
struct NumEditFiltered {
    /// The edit after the filter's own changes, before the character goes in.
    NumEditState state;
    /// The character that goes on to the edit (mapped), or nothing when it was cancelled.
    std::optional<QChar> character;
    bool beep = false;
};

/// Reads the edit's text: its digits and first decimal separator behind a leading 0, negated
/// when the text starts with "-". Any text reads; other characters are skipped.
double numEditValue(const QString& text, const FormatSettings& settings);

/// Runs the character filter on `typed` for an edit in `state` that keeps `decimals` digits
/// after the separator. Backspace and the copy, paste and cut characters are exempt from the
/// fraction-length rule, so they never drop the text's last digit.
NumEditFiltered filterNumEditCharacter(const NumEditState& state, QChar typed, int decimals,
                                       const FormatSettings& settings);

} // namespace korva
