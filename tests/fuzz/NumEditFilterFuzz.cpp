// The numeric edit's character filter and value reading on any edit state: the caret and
// selection it leaves stay inside the text.
#include "FuzzInput.h"
#include "forms/NumEditFilter.h"

using namespace korva;

/// Input: decimals, caret, selection length, the typed character (two bytes), then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const int decimals = input.byte() % 8;
    const int caret = input.byte();
    const int selection = input.byte();
    const char16_t typed = static_cast<char16_t>(input.byte() << 8 | input.byte());
    NumEditState state;
    state.text = QString::fromUtf8(input.rest());
    // The edit never reports a caret or selection outside its text.
    state.caret = std::min(caret, static_cast<int>(state.text.size()));
    state.selectionLength = std::min(selection, static_cast<int>(state.text.size()) - state.caret);
    static const FormatSettings settings = FormatSettings::brazilian();
    const NumEditFiltered filtered =
        filterNumEditCharacter(state, QChar(typed), decimals, settings);
    const NumEditState& after = filtered.state;
    fuzz::require(after.caret >= 0 && after.selectionLength >= 0 &&
                  after.caret + after.selectionLength <= after.text.size());
    numEditValue(state.text, settings);
    return 0;
}
