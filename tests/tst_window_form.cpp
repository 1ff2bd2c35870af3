// The make-up of the main window before start-up: names, captions, places, visibility, limits,
// the digit columns and grid cells under their heads, and captions that fit and can be drawn.

#include "support/FakePrinterService.h"
#include "support/ScriptedPrompter.h"
#include "window/Frminput.h"
#include "window/FrminputForm.h"
#include "window/Panel.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

using namespace vozaroz;

namespace {

// The first cast that succeeds decides the text: a label's or line edit's text, a button's text
// with its "&" marks and line breaks left in, or a Panel's title. Any other widget, such as the
// plain QWidget lines, gives an empty string; captionsFitAndCanBeDrawn skips those, and
// captionsAndVisibilityAtStart expects "" for them.
QString captionOf(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *box = qobject_cast<const QLineEdit *>(w))
        return box->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *group = qobject_cast<const Panel *>(w))
        return group->title();
    return {};
}

// The constants of ControlNames.h with the names they stand for, as the header writes them.
QList<std::pair<QString, QString>> controlNames()
{
    // The path comes from the CONTROL_NAMES_HEADER macro. If the file cannot be opened the list
    // comes back empty, and everyNameIsAControlOfItsType then fails its size check instead of
    // passing with nothing to check.
    QFile header(QStringLiteral(CONTROL_NAMES_HEADER));
    if (!header.open(QIODevice::ReadOnly))
        return {};
    QList<std::pair<QString, QString>> names;
    // Only lines of exactly this shape are read: capture 1 is the constant and capture 2 the name.
    // A constant written in another form, or split over two lines, is silently left out of both
    // header checks. The static object means the pattern is compiled only once.
    static const QRegularExpression constant(
        QStringLiteral("inline constexpr QStringView (\\w+) = u\"([^\"]+)\";"));
    for (const QString &line : QString::fromUtf8(header.readAll()).split(u'\n')) {
        if (const QRegularExpressionMatch m = constant.match(line); m.hasMatch())
            names.append({m.captured(1), m.captured(2)});
    }
    return names;
}

// The control type that the last word of a constant's name says (a plural for an array).
const char *typeNamed(const QString &constant)
{
    // Entries are tried in table order and the first match wins. For example, "DigitHeadLabels"
    // fails "Panel" and "Panels", then matches "Labels" and gives QLabel. "Line" maps to plain
    // QWidget because a line is a bare widget.
    static const std::pair<const char *, const char *> words[] = {
        {"Panel", "vozaroz::Panel"}, {"Label", "QLabel"},       {"Box", "QLineEdit"},
        {"Boxes", "QLineEdit"},      {"Button", "QPushButton"}, {"Check", "QCheckBox"},
        {"Option", "QRadioButton"},  {"List", "QListWidget"},   {"Line", "QWidget"}};
    for (const auto &[word, type] : words) {
        const QLatin1StringView w(word);
        // A plural is the word plus "s", so "BankOptions" finds QRadioButton through "Option".
        // "Box" is excluded from this rule because its plural is spelled "Boxes", which has its
        // own entry.
        if (constant.endsWith(w) || (w != QLatin1StringView("Box") && constant.endsWith(w + u's')))
            return type;
    }
    // No word matched; the caller reports the constant as naming no control type.
    return nullptr;
}

// Converts design units to pixels at 15 twips per pixel (1440 per inch at 96 dpi). Integer
// division truncates, so twips(5640, 120, 3615, 875) gives (376, 8, 241, 58).
QRect twips(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

} // namespace

// Every test function gets its own freshly built, unshown window. The prompter, printer service
// and directory are members, so they live for the whole run and are not reset between tests.
class TestWindowForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void captionsAndVisibilityAtStart_data();
    void captionsAndVisibilityAtStart();
    void everyNameIsAControlOfItsType();
    void everyControlHasOneNameInTheHeader();
    void designPlaces_data();
    void designPlaces();
    void entryLimits_data();
    void entryLimits();
    void bankButtonsInTwoColumns();
    void digitCellsUnderTheirHeads();
    void gridCellsUnderTheirHeads();
    void gridTipsAndColours();
    void captionsFitAndCanBeDrawn();
    void rareCharactersAreDrawn();

private:
    // Created once for the object, so every window in the run is built with the same path.
    // Anything written there stays until the test object is destroyed.
    QTemporaryDir m_dir;
    test::ScriptedPrompter m_prompter;
    test::FakePrinterService m_printers;
    // Declared last, so when members are destroyed in reverse order the window goes before the
    // prompter and printer service it was built with.
    std::unique_ptr<Frminput> m_window;
};

void TestWindowForm::init()
{
    // QtTest calls init before each test function, so no test sees another test's changes to the
    // window.
    FrminputOptions options(m_dir.path());
    m_window = std::make_unique<Frminput>(m_prompter, m_printers, options);
}

void TestWindowForm::cleanup()
{
    // Runs after each test function; the next init builds a new window.
    m_window.reset();
}

void TestWindowForm::captionsAndVisibilityAtStart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shown");

    using namespace ControlName;
    // The row tag is the control's name, so a failure names the control. Captions are given as
    // UTF-8 literals.
    const auto row = [](QStringView name, const char *caption, bool shown) {
        QTest::newRow(qPrintable(name.toString())) << name.toString() << QString::fromUtf8(caption) << shown;
    };
    // Panels.
    row(DrawingPanel, "", true);
    row(InputPanel, "输入框", true);
    row(ParameterPanel, "参数[F2参考参数]>>>", false);
    row(PrinterPanel, "打印机列表", false);
    row(BankPanel, "支票所属银行", false);
    row(ChequeTypePanel, "支票类型", false);
    row(FineTunePanel, "打印整体微调", false);
    row(TitleLabel, "岚禾软件 简单方便", true);
    // The expected caption is the literal text "Labdefaultp", which this label holds while no
    // printer has been read yet.
    row(DefaultPrinterLabel, "Labdefaultp", true);
    row(FooterLabel, "岚禾软件 设计制作", true);
    // Input panel.
    row(DateCaptionLabel, "出票日期：", true);
    row(YearBox, "2009", true);
    row(YearUnitLabel, "年", true);
    row(MonthBox, "10", true);
    row(MonthUnitLabel, "月", true);
    row(DayBox, "15", true);
    row(DayUnitLabel, "日", true);
    // All nine spare boxes are expected to be empty and hidden.
    for (QStringView name : {SpareA0Box, SpareA1Box, SpareA2Box, SpareB0Box, SpareB1Box, SpareB2Box,
                             SpareAmount1Box, SpareAmount2Box, PurposeSpareBox})
        row(name, "", false);
    row(PayeeCaptionLabel, "收 款 人：", true);
    row(PayeeBox, "", true);
    row(TakePayeeButton, "↑<", false);
    row(PayeeList, "", false);
    row(StorePayeeCheck, "存新收款人入词库", true);
    row(AmountCaptionLabel, "金    额：", true);
    row(AmountBox, "", true);
    row(PurposeCaptionLabel, ">>用  途：", true);
    row(PurposeBox, "", true);
    row(TakePurposeButton, "<<", false);
    row(PurposeList, "", false);
    row(InfoCaptionLabel, "附加信息：", true);
    row(InfoBox, "", true);
    row(PayerBankCaptionLabel, "付款行名：", false);
    row(PayerBankBox, "", false);
    row(AccountCaptionLabel, "账号：", false);
    row(AccountBox, "", false);
    // The expected text keeps the mnemonic "&" and, for the print buttons, the "\n", because
    // captionOf returns text() unchanged.
    row(SetDefaultButton, "设默认银行(&D)", true);
    row(JournalButton, "打印记录(&J)", true);
    row(BanksCheck, "选银行", true);
    row(SimpleModeCheck, "切换", true);
    row(PrintButton, "默认机打印↓\n(&P)", true);
    row(SelectPrinterButton, "选择机打印\n(&L)", true);
    row(ParametersCheck, "参数", true);
    // Parameter, printer and fine-tune panels.
    row(LeftHeadBox, "左边距", true);
    row(TopHeadBox, "上距", true);
    row(SpacingHeadBox, "间距", true);
    row(ContentHeadBox, "内容", true);
    row(SizeHeadBox, "字号", true);
    row(PrintHeadBox, "印否", true);
    // The trailing space is part of the caption and must match exactly.
    row(StubRowsLabel, "支  票  存  根 ", true);
    row(StubRowsTopLine, "", true);
    row(StubRowsSideLine, "", true);
    row(PreviewButton, "预览(&V)", true);
    row(PrinterList, "", true);
    row(RightOffsetBox, "0", true);
    row(DownOffsetBox, "0", true);
    row(LeftButton, "向左", true);
    row(RightButton, "向右", true);
    row(UpButton, "向上", true);
    row(DownButton, "向下", true);
    row(SaveButton, "微调和参数保存(&S)", true);
    // The cheque drawing.
    row(StubTitleLabel, "支票存根", true);
    row(StubNumberLabel, "№", true);
    row(StubInfoLabel, "附加信息：", true);
    row(StubDateLabel, "出票日期      年   月   日 ", true);
    row(StubPayeeLabel, "收款人：", true);
    row(StubAmountLabel, "金  额：", true);
    row(StubPurposeLabel, "用  途：", true);
    row(StubSignaturesLabel, "单位主管     会计", true);
    row(BankTitleLabel, "银行", true);
    row(ChequeTypeTitleLabel, "支票", true);
    row(BodyNumberLabel, "№", true);
    row(CapitalDateCaptionLabel, "出票日期（大写）", true);
    row(CapitalYearLabel, "YYYY", true);
    row(CapitalYearUnitLabel, "年", true);
    row(CapitalMonthLabel, "MM", true);
    row(CapitalMonthUnitLabel, "月", true);
    row(CapitalDayLabel, "DD", true);
    row(CapitalDayUnitLabel, "日", true);
    row(PayerBankLabel, "付款行名称：", true);
    row(DrawerAccountLabel, "出票人账号：", true);
    row(PayeeLabel, "收款人：", true);
    row(TenDaysLabel, "本支票限期十天", true);
    row(AmountPanel, "", true);
    row(CapitalAmountCaptionLabel, "人民币 (大写)", true);
    row(CapitalAmountLabel, "", true);
    row(DigitGridPanel, "", true);
    row(PurposeLabel, "用途：", true);
    row(PayFromAccountLabel, "上列款项从我账户支付", true);
    row(DrawerSealLabel, "出票人盖章", true);
    row(CheckedByLabel, "复核", true);
    row(BookedByLabel, "记账", true);
    row(AmountFiguresLabel, "", false);
    row(BodyBoxPanel, "", true);
    row(PayeeNumberList, "", false);
    row(PurposeNumberList, "", false);
    row(StubLine, "", true);
    row(FooterLine, "", true);
    row(TitleTopLine, "", true);
    row(TitleSideLine, "", true);
    // The grid's row captions.
    const char *const rowCaptions[] = {
        "大写日期:", "付款行名称:", "收款人:",   "出票人账号:", "人民币大写:", "人民币小写:",
        "用途:",     "附加信息:",   "出票日期:", "收款人:",     "金额:",       "用途:"};
    // ElementName(array, i) gives the name of element i of an array constant. This lambda reuses
    // row, so each element gets its own data row.
    const auto element = [&row](QStringView array, int i, const char *caption) {
        row(ElementName(array, i), caption, true);
    };
    // Column 0 of each grid row holds its caption. rowCaptions has twelve entries, so r - 1 stays
    // inside it only while FieldCount is at most 12.
    for (int r = 1; r <= FieldCount; ++r)
        row(GridCellName(r, 0), rowCaptions[r - 1], true);
    // Index 0 is the smallest place (分) and index 10 the largest (亿). digitCellsUnderTheirHeads
    // relies on this order when it places heads from right to left.
    const char *const heads[] = {"分", "角", "元", "十", "百", "千", "万", "十", "百", "千", "亿"};
    for (int i = 0; i <= 10; ++i)
        element(DigitHeadLabels, i, heads[i]);
    // The banks in index order, the index that the settings file stores.
    const char *const banks[] = {"中国工商银行", "中国农业银行",   "中国银行",         "中国建设银行",
                                 "中国邮政储蓄", "中国农村信用社", "中国民生银行",     "广东发展银行",
                                 "招商银行",     "交通银行",       "上海浦东发展银行", "华厦银行",
                                 "兴业银行",     "恒丰银行",       "中信实业银行",     "中国光大银行"};
    // Sixteen banks, so BankOptions elements 0 to 15 are checked. Index 3 (中国建设银行) is the one
    // bankButtonsInTwoColumns expects to be checked.
    for (int i = 0; i < int(std::size(banks)); ++i)
        element(BankOptions, i, banks[i]);
    element(ChequeTypeOptions, 0, "现金支票");
    element(ChequeTypeOptions, 1, "转帐支票");
}

void TestWindowForm::captionsAndVisibilityAtStart()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, shown);

    // A null result means no control has this name, and the test stops here.
    QWidget *w = m_window->control(name);
    QVERIFY(w);
    QCOMPARE(captionOf(w), caption);
    // isHidden is used because the window is never shown. isVisible would be false for every child
    // of an unshown window, while isHidden is true only for widgets that were explicitly hidden.
    QCOMPARE(!w->isHidden(), shown);
}

void TestWindowForm::everyNameIsAControlOfItsType()
{
    // Each name of ControlNames.h, read from the header itself so that a name added there is
    // checked too: one constant per control, a control of the window under that name (an array:
    // its first element), of the type that the name's last word says.
    const QList<std::pair<QString, QString>> names = controlNames();
    // A bound well above zero catches a header that was not read, or a pattern that matched almost
    // nothing.
    QVERIFY(names.size() > 100);
    QSet<QString> named;
    for (const auto &[constant, name] : names) {
        // Two constants spelling the same name would make one of them misleading, so the second
        // one fails.
        QVERIFY2(!named.contains(name),
                 qPrintable(name + QStringLiteral(" has a second constant ") + constant));
        named.insert(name);
        QWidget *w = m_window->control(name);
        // A name containing "(" is already an element name. Otherwise the name may be an array, so
        // its element 0 is tried.
        if (!w && !name.contains(u'('))
            w = m_window->control(ElementName(name, 0));
        // For grid rows the array name needs a row number before the element index; row 1 stands
        // for them all.
        if (!w && !name.contains(u'('))
            w = m_window->control(ElementName(name + u'1', 0)); // the grid rows Txtset1 …
        QVERIFY2(w, qPrintable(constant + QStringLiteral(": no control ") + name));
        const char *type = typeNamed(constant);
        QVERIFY2(type, qPrintable(constant + QStringLiteral(": its last word names no control type")));
        // Every widget inherits QWidget, so for "Line" constants the exact class name is compared.
        // Other types use inherits(), which also accepts subclasses.
        QVERIFY2(qstrcmp(type, "QWidget") == 0 ? qstrcmp(w->metaObject()->className(), "QWidget") == 0
                                               : w->inherits(type),
                 qPrintable(constant + QStringLiteral(" is a ") +
                            QLatin1StringView(w->metaObject()->className())));
    }
}

void TestWindowForm::everyControlHasOneNameInTheHeader()
{
    // Every control of the window is found under its own name, no two share one, and every name
    // is one of ControlNames.h or an element of one of its arrays.
    QSet<QString> names;
    for (const auto &entry : controlNames())
        names.insert(entry.second);
    QSet<QString> seen;
    for (QWidget *w : m_window->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        // Unnamed widgets and Qt's own internal children, whose names start with "qt_", are not
        // controls of the form.
        if (name.isEmpty() || name.startsWith(QLatin1StringView("qt_")))
            continue;
        QVERIFY2(!seen.contains(name), qPrintable(name + QStringLiteral(" is used twice")));
        seen.insert(name);
        // The name must lead back to this exact widget, not just to some widget with that name.
        QCOMPARE(m_window->control(name), w);
        // For an element name such as "X(3)" this keeps "X". When there is no "(", indexOf returns
        // -1 and left(-1) returns the whole name.
        QString array = name.left(name.indexOf(u'(')); // the whole name when it is no element
        // A grid row's name carries its row number between the array name and "(", so any name
        // starting with the array constant is cut back to that bare constant.
        if (array.startsWith(ControlName::GridRowBoxes))
            array = ControlName::GridRowBoxes.toString();
        QVERIFY2(names.contains(name) || names.contains(array),
                 qPrintable(name + QStringLiteral(" has no name in ControlNames.h")));
    }
    // Together with the per-widget checks, equal counts mean the window's control registry lists
    // exactly the named children found here.
    QCOMPARE(seen.size(), m_window->controls().size());
}

void TestWindowForm::designPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");

    // An empty name means the window itself. 14880 × 8370 twips is 992 × 558 px; only the size
    // counts, because designPlaces cancels out the window's position.
    QTest::newRow("client area") << QString() << twips(0, 0, 14880, 8370);
    // The panel starts above its parent's top: -60 twips is -4 px.
    QTest::newRow("Frame4") << ControlName::DrawingPanel.toString() << twips(60, -60, 14775, 3795);
    QTest::newRow("FraWritein") << ControlName::InputPanel.toString() << twips(3120, 3780, 5715, 3375);
    QTest::newRow("Frame1") << ControlName::ParameterPanel.toString() << twips(8880, 3780, 5835, 4095);
    QTest::newRow("Frabank") << ControlName::BankPanel.toString() << twips(60, 3780, 2955, 3135);
    QTest::newRow("Frabanktype") << ControlName::ChequeTypePanel.toString() << twips(60, 6960, 2955, 615);
    QTest::newRow("Frasmall") << ControlName::FineTunePanel.toString() << twips(3120, 7200, 5715, 675);
    QTest::newRow("Labortantitle") << ControlName::TitleLabel.toString() << twips(1260, 4440, 1695, 435);
    QTest::newRow("Labdefaultp") << ControlName::DefaultPrinterLabel.toString()
                                 << twips(3120, 7200, 5655, 495);
    // The lines are given directly in pixels, each 1 px thick in one direction.
    QTest::newRow("Line29") << ControlName::TitleTopLine.toString() << QRect(4, 276, 197, 1);
    QTest::newRow("Line30") << ControlName::TitleSideLine.toString() << QRect(200, 276, 1, 57);
    QTest::newRow("Line1") << ControlName::FooterLine.toString() << QRect(4, 528, 985, 1);
    QTest::newRow("Line3") << ControlName::StubLine.toString() << QRect(196, 0, 1, 254);
    QTest::newRow("Labinfoadd") << ControlName::StubInfoLabel.toString() << twips(180, 960, 2715, 1575);
    QTest::newRow("Labdayslimited") << ControlName::TenDaysLabel.toString() << twips(3240, 1380, 315, 1335);
    QTest::newRow("Frame6") << ControlName::AmountPanel.toString() << twips(3900, 1200, 10215, 1035);
    QTest::newRow("Frame2") << ControlName::DigitGridPanel.toString() << twips(5640, 120, 3615, 875);
    QTest::newRow("Frame7") << ControlName::BodyBoxPanel.toString() << twips(9780, 2280, 4335, 555);
}

void TestWindowForm::designPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);

    QWidget *w = name.isEmpty() ? m_window.get() : m_window->control(name);
    // For the window its own top-left is subtracted, which gives (0, 0) to match the client-area
    // row wherever the window was placed.
    QCOMPARE(w->geometry().topLeft() - (name.isEmpty() ? w->geometry().topLeft() : QPoint()),
             place.topLeft());
    QCOMPARE(w->size(), place.size());
}

void TestWindowForm::entryLimits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("maxLength");

    QTest::newRow("year") << ControlName::YearBox.toString() << 8;
    QTest::newRow("month") << ControlName::MonthBox.toString() << 2;
    QTest::newRow("day") << ControlName::DayBox.toString() << 2;
    QTest::newRow("payer bank") << ControlName::PayerBankBox.toString() << 12;
    QTest::newRow("amount") << ControlName::AmountBox.toString() << 12;
    QTest::newRow("purpose") << ControlName::PurposeBox.toString() << 20;
    QTest::newRow("additional information") << ControlName::InfoBox.toString() << 100;
    // The row tag uses the design-time name of the purpose spare box.
    QTest::newRow("Text4(2)") << ControlName::PurposeSpareBox.toString() << 2;
}

void TestWindowForm::entryLimits()
{
    QFETCH(QString, name);
    QFETCH(int, maxLength);

    QLineEdit *box = m_window->textBox(name);
    QCOMPARE(box->maxLength(), maxLength);
    // Typing stops at the limit.
    box->clear();
    // Three keys more than the limit are typed. For the year box 11 sevens go in and 8 are kept,
    // so the limit must hold against real typing and not only as a stored number.
    QTest::keyClicks(box, QString(maxLength + 3, QLatin1Char('7')));
    QCOMPARE(box->text().size(), maxLength);
}

void TestWindowForm::bankButtonsInTwoColumns()
{
    // 0..7 down the left column, 8..15 down the right one, row by row side by side.
    for (int i = 0; i < 8; ++i) {
        const QRect left = m_window->bankButton(i)->geometry();
        const QRect right = m_window->bankButton(i + 8)->geometry();
        // Every button in a column shares that column's x, and each row's pair shares its y.
        QCOMPARE(left.x(), m_window->bankButton(0)->x());
        QCOMPARE(right.x(), m_window->bankButton(8)->x());
        QCOMPARE(right.y(), left.y());
        // The columns must not overlap: the left button ends before the right one begins.
        QVERIFY(left.right() < right.left());
        // Each left button must start below the previous one's bottom edge, so the buttons are
        // stacked without overlap.
        if (i > 0)
            QVERIFY(left.top() > m_window->bankButton(i - 1)->geometry().bottom());
        // rect() is in the panel's own coordinates. This matches the buttons' geometry only when
        // the buttons are direct children of the panel.
        QVERIFY(m_window->panel(ControlName::BankPanel)->rect().contains(right));
    }
    // The design-time selection, and the transfer button right of the cash one.
    QVERIFY(m_window->bankButton(3)->isChecked());
    QVERIFY(m_window->typeButton(0)->isChecked());
    QVERIFY(m_window->typeButton(1)->x() > m_window->typeButton(0)->geometry().right());
}

void TestWindowForm::digitCellsUnderTheirHeads()
{
    // Place 10 (亿) leftmost to place 0 (分) rightmost, every digit cell under its own head.
    for (int i = 0; i <= 10; ++i) {
        const QRect head = m_window->label(ElementName(ControlName::DigitHeadLabels, i))->geometry();
        const QRect digit = m_window->label(ElementName(ControlName::DigitLabels, i))->geometry();
        QVERIFY(digit.top() > head.bottom());
        // A digit may sit up to 4 px off its head's centre, which allows for rounding in the
        // twip-to-pixel conversion.
        QVERIFY2(qAbs(digit.center().x() - head.center().x()) <= 4, qPrintable(QString::number(i)));
        // Each higher place's head must end left of the lower place's head, which makes 亿 leftmost
        // and 分 rightmost.
        if (i < 10)
            QVERIFY(m_window->label(ElementName(ControlName::DigitHeadLabels, i + 1))->geometry().right() <
                    head.left());
    }
    // The 亿 head sits at 120 twips, which is 8 px.
    QCOMPARE(m_window->label(ElementName(ControlName::DigitHeadLabels, 10))->x(), 120 / 15);
}

void TestWindowForm::gridCellsUnderTheirHeads()
{
    using namespace ControlName;
    // QRect::right() is left + width - 1, so both ends are inclusive pixel columns.
    const auto span = [this](QAnyStringView name) {
        const QRect r = m_window->control(name)->geometry();
        return std::pair(r.left(), r.right());
    };
    // The cell must lie between the first head's left edge and the last head's right edge. Passing
    // two heads lets a cell span two head columns.
    const auto under = [&](int row, int cell, std::initializer_list<QStringView> heads) {
        const auto [left, right] = span(GridCellName(row, cell));
        const auto first = span(*heads.begin());
        const auto last = span(*(heads.end() - 1));
        return left >= first.first && right <= last.second;
    };
    // Rows 1 and 9 are the two date rows. Their cells 1, 3 and 5 (year, month and day left
    // offsets, as the tips show) all sit under the left-margin head, from left to right.
    for (int row : {1, 9}) {
        QVERIFY(under(row, 1, {LeftHeadBox}) && under(row, 3, {LeftHeadBox}) && under(row, 5, {LeftHeadBox}));
        QVERIFY(m_window->gridCell(row, 1)->x() < m_window->gridCell(row, 3)->x());
        QVERIFY(m_window->gridCell(row, 3)->x() < m_window->gridCell(row, 5)->x());
        QVERIFY(under(row, 2, {TopHeadBox}) && under(row, 4, {SizeHeadBox}));
    }
    // In rows 2 to 4, cell 3 spans both the spacing and the content heads, so it must be wider
    // than the content head alone.
    for (int row : {2, 3, 4}) {
        QVERIFY(under(row, 1, {LeftHeadBox}) && under(row, 2, {TopHeadBox}) &&
                under(row, 3, {SpacingHeadBox, ContentHeadBox}));
        QVERIFY(m_window->gridCell(row, 3)->width() > m_window->control(ContentHeadBox)->width());
        QVERIFY(under(row, 4, {SizeHeadBox}) && under(row, 5, {PrintHeadBox}));
    }
    for (int row : {5, 7, 10, 11, 12})
        QVERIFY(under(row, 3, {ContentHeadBox}) && under(row, 4, {SizeHeadBox}) &&
                under(row, 5, {PrintHeadBox}));
    for (int row : {6, 8})
        QVERIFY(under(row, 3, {SpacingHeadBox}) && under(row, 4, {SizeHeadBox}) &&
                under(row, 5, {PrintHeadBox}));
    // Rows top to bottom, the stub rows below Line31 and beside Label8.
    for (int row = 2; row <= FieldCount; ++row)
        QVERIFY(m_window->gridCell(row, 1)->y() > m_window->gridCell(row - 1, 1)->geometry().bottom() - 1);
    // Rows 1 to 7 must end above this line and rows 8 to 12, the stub fields, must start below it.
    const int line31 = m_window->control(StubRowsTopLine)->y();
    QVERIFY(m_window->gridCell(7, 1)->geometry().bottom() < line31 && m_window->gridCell(8, 1)->y() > line31);
    const QRect label8 = m_window->control(StubRowsLabel)->geometry();
    // The stub label must stay within the vertical span of rows 8 to 12 and end left of their
    // caption column.
    QVERIFY(label8.top() >= m_window->gridCell(8, 0)->y() &&
            label8.bottom() <= m_window->gridCell(12, 0)->geometry().bottom());
    QVERIFY(label8.right() < m_window->gridCell(8, 0)->x());
}

void TestWindowForm::gridTipsAndColours()
{
    // Reads the tooltip of a grid cell at the given row and column.
    const auto tip = [this](int row, int cell) { return m_window->gridCell(row, cell)->toolTip(); };
    QCOMPARE(tip(1, 1), QStringLiteral("年首字左距"));
    QCOMPARE(tip(1, 3), QStringLiteral("月首字左距"));
    QCOMPARE(tip(1, 5), QStringLiteral("日首字左距"));
    QCOMPARE(tip(9, 1), QStringLiteral("年首字左距"));
    QCOMPARE(tip(9, 5), QStringLiteral("日首字左距"));
    QCOMPARE(tip(6, 1), QStringLiteral("[亿]列左距"));
    QCOMPARE(tip(6, 3), QStringLiteral("列间隔"));
    QCOMPARE(tip(8, 3), QStringLiteral("行间距"));
    QCOMPARE(tip(8, 4), QStringLiteral("本格特别填写每行字数，而不是字号。"));
    // Row 3, cell 1 has no tooltip: an empty string, not missing text.
    QCOMPARE(tip(3, 1), QString());
    QCOMPARE(m_window->textBox(ControlName::SizeHeadBox)->toolTip(),
             QStringLiteral("附加信息特别填写的是字数不是字号"));
    QCOMPARE(m_window->textBox(ControlName::PurposeSpareBox)->toolTip(), QStringLiteral(".9帮助"));

    const auto base = [this](const QString &name) {
        return m_window->textBox(name)->palette().color(QPalette::Base);
    };
    const auto ink = [this](const QString &name) {
        return m_window->textBox(name)->palette().color(QPalette::Text);
    };
    // The spacing cells have a blue background with white text; row 8 cell 4 is grey because it
    // holds a character count rather than a font size.
    QCOMPARE(base(GridCellName(6, 3)), QColor(0, 0, 255));
    QCOMPARE(ink(GridCellName(6, 3)), QColor(Qt::white));
    QCOMPARE(base(GridCellName(8, 3)), QColor(0, 0, 255));
    QCOMPARE(base(GridCellName(8, 4)), QColor(128, 128, 128));
    QCOMPARE(ink(GridCellName(8, 4)), QColor(Qt::white));
    QVERIFY(base(ControlName::SpacingHeadBox.toString()) != base(ControlName::ContentHeadBox.toString()));
    // Rows 2 and 4 share a text colour that differs from row 3's.
    QVERIFY(ink(GridCellName(2, 3)) != ink(GridCellName(3, 3)));
    QCOMPARE(ink(GridCellName(2, 3)), ink(GridCellName(4, 3)));
    // The capital date in blue; the heads and captions read-only, the values editable.
    QCOMPARE(m_window->label(ControlName::CapitalYearLabel)->palette().color(QPalette::WindowText),
             QColor(0, 0, 255));
    // Heads and column 0 captions are read-only; column 1 and later hold editable values.
    QVERIFY(m_window->textBox(ControlName::LeftHeadBox)->isReadOnly());
    QVERIFY(m_window->gridCell(5, 0)->isReadOnly());
    QVERIFY(!m_window->gridCell(5, 1)->isReadOnly());
}

void TestWindowForm::captionsFitAndCanBeDrawn()
{
    // Every caption is drawn whole in one line (word-wrapped labels: within their box), and the
    // window's face has a glyph for every character, so no caption shows boxes.
    const QRawFont face = QRawFont::fromFont(m_window->font());
    QVERIFY(face.isValid());
    for (QWidget *w : m_window->controls()) {
        const QString caption = captionOf(w);
        if (caption.isEmpty())
            continue;
        const QString name = w->objectName();
        // Each control's own font is checked, because a control may carry a font different from
        // the window's.
        const QRawFont own = QRawFont::fromFont(w->font());
        for (const QChar c : caption) {
            if (!c.isSpace())
                QVERIFY2(own.supportsCharacter(c), qPrintable(name + QStringLiteral(": ") + c));
        }
        const QFontMetrics metrics(w->font());
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // Word-wrapped labels may use their full height; all other labels must fit on a single
            // line.
            const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
            // A 10000 px tall rectangle means wrapping is limited only by the label's width. The
            // result may be up to 2 px taller than the label.
            const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 10000), flags, caption);
            QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height() + 2,
                     qPrintable(name));
        } else if (auto *box = qobject_cast<QLineEdit *>(w)) {
            // The caption must fit within the box's width minus 4 px.
            QVERIFY2(metrics.horizontalAdvance(caption) <= box->width() - 4, qPrintable(name));
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // QString(caption) makes a copy, because remove changes the string it is called on.
            if (qobject_cast<QPushButton *>(button))
                // Line by line, and without the mnemonic's "&", which is not drawn.
                for (const QString &line : QString(caption).remove(u'&').split(u'\n'))
                    QVERIFY2(metrics.horizontalAdvance(line) + 8 <= button->width(), qPrintable(name));
            else
                QVERIFY2(button->sizeHint().width() <= button->width(),
                         qPrintable(name + QStringLiteral(" needs %1").arg(button->sizeHint().width())));
        } else if (auto *group = qobject_cast<Panel *>(w)) {
            // A panel's title must leave 16 px of the panel's width free.
            QVERIFY2(metrics.horizontalAdvance(caption) + 16 <= group->width(), qPrintable(name));
        }
    }
}

void TestWindowForm::rareCharactersAreDrawn()
{
    // The captions' face holds only the GB2312 set: a name with a character outside it (堃, 喆)
    // is drawn by the next face of the program font, never as an empty box.
    const QString text = QStringLiteral("李堃喆建材有限公司№￥");
    // Laying out one line with the program font lets Qt shape the text and pick fallback faces for
    // characters the first face lacks.
    QTextLayout layout(text, ProgramFont());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        // Glyph index 0 is a font's missing-glyph box, so a zero index means the character would
        // show as an empty box.
        for (const quint32 index : run.glyphIndexes())
            QVERIFY2(index != 0, qPrintable(run.rawFont().familyName()));
        glyphs += run.glyphIndexes().size();
    }
    // Equal counts mean each character got exactly one glyph. This holds for these characters
    // because all of them are single UTF-16 units.
    QCOMPARE(glyphs, text.size());
}

QTEST_MAIN(TestWindowForm)
#include "tst_window_form.moc"
