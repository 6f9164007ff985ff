// Catches message boxes and beeps during a test instead of showing or sounding them.
#pragma once

#include "platform/ui/Beep.h"
#include "platform/ui/MessageBox.h"

#include <QString>

#include <vector>

namespace korva::test {

struct CapturedMessage {
    MessageKind kind;
    QString text;
};

/// While alive, every message box and beep is recorded here; the previous hooks come back
/// when it goes.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<CapturedMessage>& messages() const { return m_messages; }
    int beeps() const { return m_beeps; }
    void clear();

private:
    std::vector<CapturedMessage> m_messages;
    int m_beeps = 0;
    MessagePresenter m_previousPresenter;
    BeepHook m_previousBeep;
};

} // namespace korva::test
