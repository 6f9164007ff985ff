// The progress line of mapeamento-desossa and the checks that stop an interrupted run.
#include "CommandProgress.h"

#include "Interruption.h"
#include "platform/data/DataSet.h"
#include "platform/reporting/page/OutputDevice.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// The least time between two drawings of the line.
constexpr qint64 redrawMs = 100;

/// A device that reports each page to the progress before passing it on.
class ProgressDevice final : public OutputDevice {
public:
    ProgressDevice(std::unique_ptr<OutputDevice> device, CommandProgress& progress)
        : m_device(std::move(device))
        , m_progress(progress) {}

    void begin(const RunInfo& info) override {
        stopIfInterrupted();
        m_device->begin(info);
    }
    void addPage(Page page) override {
        m_progress.pageMade();
        m_device->addPage(std::move(page));
    }
    // Checked last before the output replaces an earlier file.
    void finish() override {
        stopIfInterrupted();
        m_device->finish();
    }

private:
    std::unique_ptr<OutputDevice> m_device;
    CommandProgress& m_progress;
};

} // namespace

CommandProgress::CommandProgress(bool shown)
    : m_shown(shown) {
    m_sinceDrawn.start();
}

CommandProgress::~CommandProgress() {
    clear();
}

bool CommandProgress::statementRunning() {
    if (!m_statement.isValid())
        m_statement.start();
    draw(u"querying the database: %1 s"_s.arg(double(m_statement.elapsed()) / 1000.0, 0, 'f', 1));
    return interruptionSignal() != 0;
}

std::unique_ptr<OutputDevice> CommandProgress::watch(std::unique_ptr<OutputDevice> device) {
    return std::make_unique<ProgressDevice>(std::move(device), *this);
}

void CommandProgress::pageMade() {
    stopIfInterrupted();
    if (!m_generation.isValid())
        m_generation.start();
    ++m_pages;
    const double seconds = double(m_generation.elapsed()) / 1000.0;
    QString text = u"%1 rows, page %2"_s.arg(m_rows ? m_rows->recNo() : 0).arg(m_pages);
    if (seconds > 0.5)
        text += u", %1 pages/s"_s.arg(double(m_pages) / seconds, 0, 'f', 1);
    draw(text);
}

void CommandProgress::clear() {
    if (!m_drawn)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_drawn = false;
}

void CommandProgress::draw(const QString& text) {
    if (!m_shown || (m_drawn && m_sinceDrawn.elapsed() < redrawMs))
        return;
    m_sinceDrawn.restart();
    std::fprintf(stderr, "\r%s\033[K", text.toLocal8Bit().constData());
    std::fflush(stderr);
    m_drawn = true;
}

} // namespace korva
