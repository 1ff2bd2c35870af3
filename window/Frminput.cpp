#include "window/Frminput.h"

#include "config/Clock.h"
#include "config/ProgramFolder.h"
#include "config/Version.h"

#include "config/Prompter.h"
#include "entry/DateEntry.h"
#include "entry/PurposeEntry.h"
#include "journal/JournalServer.h"
#include "printing/PrinterChoice.h"
#include "printing/PrinterService.h"
#include "printing/qt/PrintPreview.h"
#include "window/CapitalFormOption.h"
#include "window/DesktopCommands.h"
#include "window/FrminputForm.h"
#include "window/JournalCommands.h"
#include "window/Panel.h"
#include "window/PrintCommands.h"
#include "window/WindowBehaviour.h"
#include "window/entry/DefaultButton.h"
#include "window/entry/EntryBoxes.h"
#include "window/entry/IssueDateBoxes.h"
#include "window/entry/ListPick.h"
#include "window/entry/PayeeBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace vozaroz {

namespace {

// The print status line keeps this far from the footer and from the window's right edge.
constexpr int FooterGapTwips = 120;
constexpr int FooterMarginTwips = 60;

void defaultOpenFile(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The file `name` of `folder`, found without regard to case (a folder brought from Windows may
// hold "para.JPG"); "" when there is none.
QString findFileIgnoringCase(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

// The scroll area round the form: frameless, never a focus stop, and it leaves the keys that the
// form's controls do not take (arrows, Page Up …) to the window instead of scrolling with them.
class FormScrollArea final : public QScrollArea
{
public:
    explicit FormScrollArea(QWidget *parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override { event->ignore(); }
};

} // namespace

Frminput::Frminput(Prompter &prompter, PrinterService &printers, FrminputOptions options, QWidget *parent)
    : QWidget(parent), m_prompter(prompter), m_printers(printers), m_folder(options.programFolder),
      m_clock(options.clock ? options.clock : &SystemClock()),
      m_openFile(options.openFile ? std::move(options.openFile)
                                  : std::function<void(const QString &)>(&defaultOpenFile)),
      m_store(m_folder, prompter)
{
    setObjectName(QStringLiteral("Frminput"));
    setFont(ProgramFont());
    m_stateFile = options.windowStateFile;
    if (!options.previewer)
        m_ownPreviewer = std::make_unique<QtPrintPreviewer>(this);
    m_previewer = options.previewer ? options.previewer : m_ownPreviewer.get();
    const QSize design(TwipsToPixels(FormWidthTwips), TwipsToPixels(FormHeightTwips));
    auto *scroll = new FormScrollArea(this);
    m_scroll = scroll;
    m_form = new QWidget(scroll->viewport()); // the window's face before any control copies it
    m_form->setMinimumSize(design);
    m_form->resize(design);
    m_controls = BuildFrminputForm(m_form);
    scroll->setWidget(m_form);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    m_form->installEventFilter(this); // its resize places the footer
    resize(design);
    placeFooter();
    m_entryBoxes = new EntryBoxes(*this);
    m_defaultButton = new DefaultButton(this);
    m_payeePick = new ListPick(*this, payeeBox(), payeeList(), listBox(ControlName::PayeeNumberList),
                               button(ControlName::TakePayeeButton));
    m_purposePick = new ListPick(*this, purposeBox(), purposeList(), listBox(ControlName::PurposeNumberList),
                                 button(ControlName::TakePurposeButton));
    m_journal = std::make_unique<JournalController>(*this, m_prompter, *m_clock,
                                                    ChosenJournalServer(m_folder, options.journalServer));
    m_print = std::make_unique<PrintController>(*this, m_printers, m_prompter, *m_clock, *m_journal);
    AttachWindowBehaviour(*this);
}

Frminput::~Frminput() = default;

void Frminput::reportStartupFailure(int code, const QString &description)
{
    m_prompter.showMessage(QStringLiteral("错误的代码:") + QString::number(code) + QStringLiteral(",描述:") +
                               description,
                           QStringLiteral("提示："), MessageIcon::Critical);
}

void Frminput::runStartup()
{
    if (m_startupDone)
        return;
    m_startupDone = true;

    // 1. Key preview: the window sees every key before the focused control.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    installEventFilter(this);

    // 2. Title with the program's version.
    setWindowTitle(QStringLiteral("岚禾软件 实用工具 vozaroz Ver:") + QLatin1StringView(VersionText));
    // 3. The default printer's name; while the spooler is still asked, that it is being asked, and
    // the name and the printer list (step 12) when it answers: the window never waits on it.
    if (m_printers.listing() == PrinterListing::Pending) {
        label(ControlName::DefaultPrinterLabel)->setText(QStringLiteral("正在查找打印机…"));
        m_printers.whenListed(this, [this] {
            showDefaultPrinter();
            fillPrinterList();
        });
    } else {
        showDefaultPrinter();
    }
    // 4. The printer list takes the parameter panel's place.
    panel(ControlName::PrinterPanel)->move(panel(ControlName::ParameterPanel)->pos());
    // 5. to 7. Today's date into the date boxes, the capital date and the stub's date line.
    LoadCapitalFormOption(*this);
    fillIssueDate();
    // Several settings files whose names differ only in case are told before the one used is read.
    if (const QString note = SettingsFileVariantsNote(programFolder()); !note.isEmpty())
        m_prompter.showMessage(note, QStringLiteral("提示："), MessageIcon::Warning);
    // 8. The layout loader; on this first run it also takes the start-up bank and cheque type.
    m_store.LoadLayoutProfile();
    // 9. and 10. The option buttons and titles of that pair.
    selectStartupBank();
    selectStartupType();
    // 11. The loaded layout into the grid.
    ShowLayoutProfile();
    // 12. The installed printers, when they are known.
    if (m_printers.listing() != PrinterListing::Pending)
        fillPrinterList();
    // 13. The payee dictionary and the purpose list.
    LoadPayeeDictionary(*this);
    FillPurposeList();
    // 14. Last: the panel positions for the simple mode.
    RememberPanelPositions();
}

void Frminput::showDefaultPrinter()
{
    if (m_printers.listing() == PrinterListing::NoAnswer) {
        label(ControlName::DefaultPrinterLabel)->setText(QStringLiteral("打印服务没有应答，未能查到打印机"));
        return;
    }
    const std::optional<QString> name = m_printers.defaultPrinterName();
    if (!name) {
        // Said on the label too, which would otherwise keep "正在查找打印机…" or its design caption.
        label(ControlName::DefaultPrinterLabel)->setText(QStringLiteral("系统没有默认打印机"));
        reportStartupFailure(StartupErrorPrinter, QStringLiteral("打印机错误：系统没有默认打印机"));
        return;
    }
    showCurrentPrinter();
}

void Frminput::showCurrentPrinter()
{
    if (m_printers.listing() != PrinterListing::Listed)
        return; // still asked, or given up: the label says so
    label(ControlName::DefaultPrinterLabel)
        ->setText(CurrentPrinterText(m_printers.currentPrinterName(), m_printers.defaultPrinterName()));
}

void Frminput::fillIssueDate()
{
    const QDate today = m_clock->today();
    if (!today.isValid()) {
        reportStartupFailure(StartupErrorInvalidValue, QStringLiteral("无法读取今天的日期"));
        // The design's date stays in the boxes, and the mirrors show it.
        MirrorIssueDate(*this);
        label(ControlName::StubDateLabel)
            ->setText(StubDateText(dateBox(0)->text(), dateBox(1)->text(), dateBox(2)->text()));
        return;
    }
    const StartupDate date = StartupDateFor(today, m_capitalForm);
    SetBoxText(dateBox(0), date.yearText);
    SetBoxText(dateBox(1), date.monthText);
    SetBoxText(dateBox(2), date.dayText);
    label(ControlName::CapitalYearLabel)->setText(date.capital.capitalYear);
    label(ControlName::CapitalMonthLabel)->setText(date.capital.capitalMonth);
    label(ControlName::CapitalDayLabel)->setText(date.capital.capitalDay);
    label(ControlName::StubDateLabel)->setText(date.stubDate);
}

void Frminput::selectStartupBank()
{
    const int index = m_store.bankIndex();
    QRadioButton *button = bankButton(index);
    if (!button) {
        reportStartupFailure(StartupErrorNoElement,
                             QStringLiteral("控件数组元素 Optionbank(%1) 不存在").arg(index));
        return;
    }
    button->setChecked(true); // raises bankChosen when the selection changes
    setBankTitles(index);
}

void Frminput::selectStartupType()
{
    const int index = m_store.chequeType();
    QRadioButton *button = typeButton(index);
    if (!button) {
        reportStartupFailure(StartupErrorNoElement,
                             QStringLiteral("控件数组元素 Optionctype(%1) 不存在").arg(index));
        return;
    }
    label(ControlName::ChequeTypeTitleLabel)->setText(button->text());
    button->setChecked(true); // raises chequeTypeChosen when the selection changes
}

void Frminput::fillPrinterList()
{
    QListWidget *list = printerList();
    list->clear(); // the answer may come while a start-up message is shown, before step 12
    const QStringList names = m_printers.printerNames();
    // Rows tall enough for the whole name: the program's face draws "_" below its descent, where
    // a row of the font's height would cut it off ("HA_pdf" would read "HA pdf"). The text is
    // centred in its row, so the room below needs twice the overhang.
    const QFontMetrics metrics(list->font());
    const int rowHeight = metrics.height() + 2 * UnderscoreOverhang(list->font()) + 2;
    for (const QString &name : names) {
        auto *entry = new QListWidgetItem(name, list);
        entry->setSizeHint(QSize(metrics.horizontalAdvance(name) + 8, rowHeight));
    }
}

void Frminput::SetBoxText(QLineEdit *box, const QString &text)
{
    const int limit = box->property(DesignMaxLengthProperty).toInt();
    if (limit > 0)
        box->setMaxLength(std::max(limit, static_cast<int>(text.size())));
    box->setText(text);
    box->setCursorPosition(0);
}

void Frminput::ShowLayoutProfile()
{
    const LayoutProfile &profile = m_store.profile;
    for (int r = 1; r <= FieldCount; ++r) {
        for (int k = 1; k <= ParamCount; ++k)
            SetBoxText(gridCell(r, k), profile.rows[r - 1].p[k - 1]);
    }
    SetBoxText(rightOffsetBox(), QString::number(profile.offsetRight));
    SetBoxText(downOffsetBox(), QString::number(profile.offsetDown));

    for (PrintField row : {PrintField::PayerBankName, PrintField::DrawerAccount})
        showPartyValue(row, profile.row(row).p[2]);
    markLayoutSaved();
}

void Frminput::showPartyValue(PrintField row, const QString &text)
{
    const bool bank = row == PrintField::PayerBankName;
    Q_ASSERT(bank || row == PrintField::DrawerAccount);
    QLineEdit *cell = gridCell(static_cast<int>(row) + 1, 3);
    if (cell->text() != text)
        SetBoxText(cell, text);
    QLineEdit *box = textBox(bank ? ControlName::PayerBankBox : ControlName::AccountBox);
    if (box->text() != text)
        SetBoxText(box, text);
    label(bank ? ControlName::PayerBankLabel : ControlName::DrawerAccountLabel)
        ->setText((bank ? QStringLiteral("付款行名称：") : QStringLiteral("出票人账号：")) + text);
}

GridValues Frminput::gridValues() const
{
    GridValues values;
    values.right = rightOffsetBox()->text();
    values.down = downOffsetBox()->text();
    for (int r = 1; r <= FieldCount; ++r)
        for (int k = 1; k <= ParamCount; ++k)
            values.cells[r - 1][k - 1] = gridCell(r, k)->text();
    return values;
}

bool Frminput::layoutEdited() const
{
    if (!m_savedLayout)
        return false;
    const GridValues now = gridValues();
    return now.right != m_savedLayout->right || now.down != m_savedLayout->down ||
           now.cells != m_savedLayout->cells;
}

void Frminput::markLayoutSaved()
{
    m_savedLayout = gridValues();
}

void Frminput::FillPurposeList()
{
    QListWidget *purposes = purposeList();
    purposes->clear();
    purposes->addItems(PurposeListNames());
    QListWidget *numbers = listBox(ControlName::PurposeNumberList);
    numbers->clear();
    numbers->addItems(PurposeListNumbers());
}

void Frminput::openParameterGuide()
{
    // A picture of the user's own in the program folder is opened; a failure to open it is ignored.
    const QString path = findFileIgnoringCase(m_folder, QStringLiteral("Para.jpg"));
    if (!path.isEmpty())
        m_openFile(path);
    else
        ShowParameterGuide(*this);
}

bool Frminput::event(QEvent *event)
{
    // The window becomes active once, when it is first shown: the caret goes to the payee box.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        payeeBox()->setFocus(Qt::ActiveWindowFocusReason);
    }
    return QWidget::event(event);
}

bool Frminput::eventFilter(QObject *watched, QEvent *event)
{
    // The focused control always shows its focus frame, however the focus got there: the style
    // draws a button's frame only after a keyboard focus change, and a focus that the program
    // moves (Enter in a box, a purpose taken from its list) does not count as one.
    if (event->type() == QEvent::FocusIn) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        // In a window smaller than the form the focused control is scrolled into view, however
        // the focus got there.
        if (auto *focused = qobject_cast<QWidget *>(watched); focused && m_form->isAncestorOf(focused))
            m_scroll->ensureWidgetVisible(focused, 8, 8);
    }
    if (watched == m_form && event->type() == QEvent::Resize)
        placeFooter();
    // Key preview: a key goes first to the focused control and then, when ignored, to its
    // containers; the window handles it once, on its first delivery. F2 is not consumed.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        QWidget *first = QApplication::focusWidget();
        if (!first || first->window() != this)
            first = this;
        if (watched == first)
            openParameterGuide();
    }
    return QWidget::eventFilter(watched, event);
}

void Frminput::closeEvent(QCloseEvent *event)
{
    if (settleUnsavedLayout()) {
        SaveWindowPlace(*this, m_stateFile);
        event->accept();
    } else
        event->ignore();
}

void Frminput::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFooter();
}

void Frminput::placeFooter()
{
    // The footer centred; the print status line from beside it to the window's right edge, as
    // in the design.
    QLabel *footer = label(ControlName::FooterLabel);
    footer->move((m_form->width() - footer->width()) / 2, footer->y());
    QLabel *status = label(ControlName::PrintStatusLabel);
    const int left = footer->geometry().right() + 1 + TwipsToPixels(FooterGapTwips);
    status->setGeometry(left, status->y(),
                        std::max(0, m_form->width() - TwipsToPixels(FooterMarginTwips) - left),
                        status->height());
}

QWidget *Frminput::control(QAnyStringView name) const
{
    return m_controls.value(name.toString());
}
QLineEdit *Frminput::textBox(QAnyStringView name) const
{
    return controlAs<QLineEdit>(name);
}
QLabel *Frminput::label(QAnyStringView name) const
{
    return controlAs<QLabel>(name);
}
QPushButton *Frminput::button(QAnyStringView name) const
{
    return controlAs<QPushButton>(name);
}
QCheckBox *Frminput::checkBox(QAnyStringView name) const
{
    return controlAs<QCheckBox>(name);
}
QRadioButton *Frminput::optionButton(QAnyStringView name) const
{
    return controlAs<QRadioButton>(name);
}
QListWidget *Frminput::listBox(QAnyStringView name) const
{
    return controlAs<QListWidget>(name);
}
Panel *Frminput::panel(QAnyStringView name) const
{
    return controlAs<Panel>(name);
}

QLineEdit *Frminput::gridCell(int row, int cell) const
{
    return textBox(GridCellName(row, cell));
}
QRadioButton *Frminput::bankButton(int index) const
{
    return optionButton(ElementName(ControlName::BankOptions, index));
}
QRadioButton *Frminput::typeButton(int index) const
{
    return optionButton(ElementName(ControlName::ChequeTypeOptions, index));
}

QLineEdit *Frminput::dateBox(int index) const
{
    return textBox(ElementName(ControlName::DateBoxes, index));
}
QLineEdit *Frminput::payeeBox() const
{
    return textBox(ControlName::PayeeBox);
}
QLineEdit *Frminput::amountBox() const
{
    return textBox(ControlName::AmountBox);
}
QLineEdit *Frminput::purposeBox() const
{
    return textBox(ControlName::PurposeBox);
}
QLineEdit *Frminput::infoBox() const
{
    return textBox(ControlName::InfoBox);
}
QLineEdit *Frminput::rightOffsetBox() const
{
    return textBox(ControlName::RightOffsetBox);
}
QLineEdit *Frminput::downOffsetBox() const
{
    return textBox(ControlName::DownOffsetBox);
}
QLabel *Frminput::capitalAmountLabel() const
{
    return label(ControlName::CapitalAmountLabel);
}
QPushButton *Frminput::printButton() const
{
    return button(ControlName::PrintButton);
}
QPushButton *Frminput::selectPrinterButton() const
{
    return button(ControlName::SelectPrinterButton);
}
QListWidget *Frminput::printerList() const
{
    return listBox(ControlName::PrinterList);
}
QListWidget *Frminput::payeeList() const
{
    return listBox(ControlName::PayeeList);
}
QListWidget *Frminput::purposeList() const
{
    return listBox(ControlName::PurposeList);
}

} // namespace vozaroz
