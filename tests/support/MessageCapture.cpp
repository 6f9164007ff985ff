// Catches message boxes and beeps during a test instead of showing or sounding them.
#include "MessageCapture.h"

#include <utility>

namespace korva::test {

MessageCapture::MessageCapture()
    : m_previousPresenter(
          setMessagePresenter([this](QWidget*, MessageKind kind, const QString& text) {
              m_messages.push_back({kind, text});
          }))
    , m_previousBeep(setBeepHook([this] { ++m_beeps; })) {}

MessageCapture::~MessageCapture() {
    setMessagePresenter(std::move(m_previousPresenter));
    setBeepHook(std::move(m_previousBeep));
}

void MessageCapture::clear() {
    m_messages.clear();
    m_beeps = 0;
}

} // namespace korva::test
