#pragma once

// Frminput, the program's one window.
//
// How data flows through it: runStartup() fills the date boxes, runs the layout loader of the one
// LayoutStore and shows the loaded layout in the parameter grid (ShowLayoutProfile). From then on
// the grid and the two offset boxes are the working copy of the layout; choosing a bank or cheque
// type reloads it. The entry boxes mirror their values into the labels of the cheque drawing when
// they lose the focus; printing reads the boxes, the drawing's labels and the grid.
//
// The controls are built from the form tables (FrminputForm.cpp) under the names of
// ControlNames.h and found by them: amountBox(), label(ControlName::StubDateLabel),
// textBox(ElementName(ControlName::PartyBoxes, 1)), gridCell(3, 5). Behaviour is attached
// from separate files through AttachWindowBehaviour (WindowBehaviour.cpp), one line per feature.

#include "capital/CapitalForm.h"
#include "config/LayoutSaver.h"
#include "config/LayoutStore.h"
#include "window/ControlNames.h"
#include "window/PanelModes.h"

#include <QAnyStringView>
#include <QDate>
#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace vozaroz {

class DefaultButton;
class EntryBoxes;
class ListPick;
class Panel;
class Prompter;
class PrinterService;
class PrintPreviewer;
class Clock;
class JournalController;
class PrintController;

// What a window is built with. The program folder has no default: the program passes the one
// ChooseProgramFolder found, a test its own folder.
struct FrminputOptions
{
    explicit FrminputOptions(const QString &folder) : programFolder(folder) {}

    QString programFolder;
    const Clock *clock = nullptr;                  // the date and time; nullptr → SystemClock()
    std::function<void(const QString &)> openFile; // opens a file with its viewer; empty → QDesktopServices
    QString windowStateFile;             // keeps the window's place and size between starts; "" → not kept
    PrintPreviewer *previewer = nullptr; // the previews "预览" and "校准页"; nullptr → Qt's, over the window
    QString journalServer; // the command line's --journal, before server= of the settings file; "" → none
};

// Error numbers of the start-up messages ("错误的代码:" + number + ",描述:" + description).
enum StartupError : int
{
    StartupErrorInvalidValue = 380, // a value outside its range (today's date)
    StartupErrorNoElement = 340,    // no option button for the current bank or type
    StartupErrorPrinter = 482,      // no default printer
};

class Frminput final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Frminput)

public:
    Frminput(Prompter &prompter, PrinterService &printers, FrminputOptions options,
             QWidget *parent = nullptr);
    ~Frminput() override;

    // The start-up sequence; runs once, before the window is first shown.
    void runStartup();
    bool startupDone() const { return m_startupDone; }

    // Shows a failing start-up action: critical message, title "提示：". Start-up then goes on.
    void reportStartupFailure(int code, const QString &description);

    // Controls by name (ControlNames.h); nullptr when there is no such control (or it has another type).
    QWidget *control(QAnyStringView name) const;
    template <class T> T *controlAs(QAnyStringView name) const { return qobject_cast<T *>(control(name)); }
    QLineEdit *textBox(QAnyStringView name) const;
    QLabel *label(QAnyStringView name) const;
    QPushButton *button(QAnyStringView name) const;
    QCheckBox *checkBox(QAnyStringView name) const;
    QRadioButton *optionButton(QAnyStringView name) const;
    QListWidget *listBox(QAnyStringView name) const;
    Panel *panel(QAnyStringView name) const;      // the panels and the drawing's frames (Frame4, Frame6 …)
    QLineEdit *gridCell(int row, int cell) const; // Txtset<row>(cell), row 1..12, cell 0..5
    QRadioButton *bankButton(int index) const;    // Optionbank(index)
    QRadioButton *typeButton(int index) const;    // Optionctype(index)

    // The busiest controls.
    QLineEdit *dateBox(int index) const; // Text1(index): 0 year, 1 month, 2 day
    QLineEdit *payeeBox() const;
    QLineEdit *amountBox() const;
    QLineEdit *purposeBox() const;
    QLineEdit *infoBox() const; // 附加信息
    QLineEdit *rightOffsetBox() const;
    QLineEdit *downOffsetBox() const;
    QLabel *capitalAmountLabel() const;
    QPushButton *printButton() const;         // 默认机打印↓
    QPushButton *selectPrinterButton() const; // 选择机打印
    QListWidget *printerList() const;
    QListWidget *payeeList() const;
    QListWidget *purposeList() const;
    const QHash<QString, QWidget *> &controls() const { return m_controls; }

    // What the entry boxes share, the window's default button and the two list picks: the payee
    // list Listman and the purpose list Listusefor. Made with the window.
    EntryBoxes &entryBoxes() { return *m_entryBoxes; }
    DefaultButton &defaultButton() { return *m_defaultButton; }
    ListPick &payeePick() { return *m_payeePick; }
    ListPick &purposePick() { return *m_purposePick; }

    LayoutStore &layoutStore() { return m_store; }
    Prompter &prompter() { return m_prompter; }
    PrinterService &printerService() { return m_printers; }
    PrintPreviewer &previewer() { return *m_previewer; }
    QString programFolder() const { return m_folder; }
    const Clock &clock() const { return *m_clock; }
    // The journal of printed cheques and the print commands, made with the window.
    JournalController &journalController() { return *m_journal; }
    PrintController &printController() { return *m_print; }
    // The capital forms in force ("规范大写"); the entry handlers, the guards and printing use them.
    CapitalForm capitalForm() const { return m_capitalForm; }
    void setCapitalForm(CapitalForm form) { m_capitalForm = form; }

    // Copies the current LayoutProfile into the grid, the offset boxes, the drawing's payer-bank and
    // account lines and the payer-bank and account boxes.
    void ShowLayoutProfile();

    // The payer bank's name and the drawer's account are one value each, held by the grid's 内容
    // cell of its row (PrintField::PayerBankName or DrawerAccount), shown by its simple-mode box
    // and by its line of the drawing; printing reads the box. Puts `text` into all three.
    void showPartyValue(PrintField row, const QString &text);

    // Puts a text into a box as a program's own assignment does: whole, even beyond the box's
    // typing limit (the limit then stretches to the text's length, so that a long payer-bank name
    // that printing later reads from its box is not cut), and with the caret at the start, so
    // that a long text shows its beginning.
    static void SetBoxText(QLineEdit *box, const QString &text);

    // The grid cells and the offset boxes as they stand.
    GridValues gridValues() const;
    // Whether the grid or the offsets differ from what was last loaded or saved for the pair.
    bool layoutEdited() const;
    // The grid as it stands is what the settings file now holds for the pair.
    void markLayoutSaved();
    // Before the layout of the current pair is left (another bank or type, closing the window):
    // unsaved edits ask "当前版式的参数已修改，是否保存？". true when the pair may be left (nothing
    // edited, 不保存, or 保存 that succeeded); false on 取消 or a failed save.
    bool settleUnsavedLayout();

    // Records the panel positions for the simple mode; the last step of start-up.
    void RememberPanelPositions();
    const PanelPositions &panelPositions() const { return m_positions; }

    // Fills the purpose list and its number list.
    void FillPurposeList();

    // The handlers of the selection and panel switches, as a click raises them.
    void bankChosen(int index);
    void chequeTypeChosen(int index);
    void bankPanelsSwitched(bool shown);      // Chkopen
    void parameterPanelsSwitched(bool shown); // Check1
    void simpleModeSwitched(bool on);         // ChkSimple

    // Labdefaultp: the printer that "默认机打印↓" prints on (CurrentPrinterText). Shown at start-up
    // and again whenever a choice of printer may have changed the current one.
    void showCurrentPrinter();

    // F2: opens "Para.jpg" of the program folder with its viewer; without one, the reference
    // picture the program draws from the grid (ShowParameterGuide).
    void openParameterGuide();

    // The form's controls lie on this widget, inside a scroll area that fills the window: a window
    // made smaller than the form (a small screen, a high scale factor) scrolls.
    QWidget *form() const { return m_form; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showDefaultPrinter();
    void fillIssueDate();
    void selectStartupBank();
    void selectStartupType();
    void fillPrinterList();
    void setBankTitles(int index);
    void placeFooter();
    void focusPayeeAtEnd();

    Prompter &m_prompter;
    PrinterService &m_printers;
    QString m_folder;
    QString m_stateFile;
    std::unique_ptr<PrintPreviewer> m_ownPreviewer; // when none was handed in
    PrintPreviewer *m_previewer = nullptr;
    QWidget *m_form = nullptr;
    QScrollArea *m_scroll = nullptr;
    const Clock *m_clock;
    std::function<void(const QString &)> m_openFile;
    LayoutStore m_store;
    QHash<QString, QWidget *> m_controls;
    // Children of the window.
    EntryBoxes *m_entryBoxes = nullptr;
    DefaultButton *m_defaultButton = nullptr;
    ListPick *m_payeePick = nullptr;
    ListPick *m_purposePick = nullptr;
    PanelPositions m_positions;
    QPoint m_printerLabelNormal;             // Labdefaultp's place in the normal arrangement
    std::optional<GridValues> m_savedLayout; // the grid as last loaded or saved; none before the first load
    CapitalForm m_capitalForm = CapitalForm::Customary;
    bool m_startupDone = false;
    bool m_activated = false;
    std::unique_ptr<JournalController> m_journal;
    std::unique_ptr<PrintController> m_print;
};

} // namespace vozaroz
