// A program killed between the spooler's acceptance of a cheque's job and the journal learning
// it: the window on FOLDER types the sample cheque and prints it on the current printer (the
// system's default queue); the moment the spooler has taken the job, before the window hears its
// number, the program kills itself. The window's clock stands at CLOCK ("yyyy-MM-ddTHH:mm:ss").
#include "printing/qt/QtPrinterService.h"
#include "support/FixedClock.h"
#include "support/ScriptedPreviewer.h"
#include "support/ScriptedPrompter.h"
#include "support/TypeCheque.h"
#include "window/Frminput.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <csignal>
#include <cstdio>

using namespace vozaroz;
using namespace vozaroz::test;

namespace {

// The real surface, with the program ending as soon as its job is in the spooler.
class KilledAfterSending final : public PrintSurface
{
public:
    explicit KilledAfterSending(std::unique_ptr<PrintSurface> real) : m_real(std::move(real)) {}

    bool setScaleMode(int mode) override { return m_real->setScaleMode(mode); }
    bool setOrientation(int code) override { return m_real->setOrientation(code); }
    bool setPaperSize(int code) override { return m_real->setPaperSize(code); }
    bool setScaleLeft(double value) override { return m_real->setScaleLeft(value); }
    bool setScaleTop(double value) override { return m_real->setScaleTop(value); }
    bool setScaleHeight(double value) override { return m_real->setScaleHeight(value); }
    bool setScaleWidth(double value) override { return m_real->setScaleWidth(value); }
    bool setFontName(const QString &name) override { return m_real->setFontName(name); }
    bool setFontSize(double points) override { return m_real->setFontSize(points); }
    bool setFontBold(bool bold) override { return m_real->setFontBold(bold); }
    bool setFontItalic(bool italic) override { return m_real->setFontItalic(italic); }
    double currentX() const override { return m_real->currentX(); }
    double currentY() const override { return m_real->currentY(); }
    bool setCurrentX(double x) override { return m_real->setCurrentX(x); }
    bool setCurrentY(double y) override { return m_real->setCurrentY(y); }
    bool printText(const QString &text) override { return m_real->printText(text); }
    bool drawLine(double x1, double y1, double x2, double y2, LineInk ink) override
    {
        return m_real->drawLine(x1, y1, x2, y2, ink);
    }
    void beginField(PrintField row, int digitPlace) override { m_real->beginField(row, digitPlace); }
    void beginPageMarks() override { m_real->beginPageMarks(); }
    QString errorText() const override { return m_real->errorText(); }
    int jobId() const override { return m_real->jobId(); }
    void setJobTitle(const QString &title) override { m_real->setJobTitle(title); }
    bool endDoc() override
    {
        const bool sent = m_real->endDoc();
        if (sent && m_real->jobId() > 0)
            std::raise(SIGKILL);
        return sent;
    }

private:
    std::unique_ptr<PrintSurface> m_real;
};

class KilledAfterSendingService final : public QtPrinterService
{
public:
    std::unique_ptr<PrintSurface> openSurface(QString *error) override
    {
        std::unique_ptr<PrintSurface> real = QtPrinterService::openSurface(error);
        return real ? std::make_unique<KilledAfterSending>(std::move(real)) : nullptr;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: killedprint FOLDER CLOCK\n");
        return 2;
    }
    FixedClock clock;
    clock.at = QDateTime::fromString(QString::fromLocal8Bit(argv[2]), Qt::ISODate);
    ScriptedPrompter prompter;
    prompter.yesNoAnswers = {true, true, true};
    ScriptedPreviewer previewer;
    KilledAfterSendingService printers;
    FrminputOptions options(QString::fromLocal8Bit(argv[1]));
    options.clock = &clock;
    options.previewer = &previewer;
    options.openFile = [](const QString &) {};
    Frminput window(prompter, printers, options);
    window.runStartup();
    window.show();
    QDeadlineTimer listed(30000);
    while (printers.listing() == PrinterListing::Pending && !listed.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    TypeCheque(window);
    window.printButton()->click();
    for (const auto &message : prompter.messages)
        std::fprintf(stderr, "told: %s\n", qPrintable(message.text));
    return 1; // not killed: the job never reached the spooler
}
