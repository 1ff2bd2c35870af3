#include "window/FrminputForm.h"

#include "capital/CapitalAmount.h"
#include "config/LayoutStore.h"
#include "window/ControlNames.h"
#include "window/Panel.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

#include <algorithm>

// The window is described by the tables below and built by one loop, the way the form was drawn:
// every control with its name, container, design caption and place in twips. Positions the form
// leaves open (inside the input, fine-tune, printer and parameter panels) were chosen on a pixel
// grid and are written as px(n).

namespace vozaroz {

int TwipsToPixels(int twips)
{
    // Every design figure is a whole number of pixels; round half away from zero for the rest.
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

QFont ProgramFont()
{
    // Song faces the program installs, first the one that covers every caption: a family that is
    // not installed costs a font substitution lookup at start-up. SungtiL GB holds only the GB2312
    // set, in a fifth of UMing's file, so the start touches far fewer pages of font; a character
    // outside that set (a rare name typed by the user) is drawn in UMing. No hinting: glyphs load
    // much faster without the hinting interpreter, and look the same at this size.
    QFont font;
    font.setFamilies({QStringLiteral("AR PL SungtiL GB"), QStringLiteral("AR PL UMing CN"),
                      QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(12);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int UnderscoreOverhang(const QFont &font)
{
    const QFontMetrics metrics(font);
    return std::max(0, metrics.boundingRect(QLatin1Char('_')).bottom() + 1 - metrics.descent());
}

QString ElementName(QStringView array, int index)
{
    return array.toString() + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

QString GridCellName(int row, int cell)
{
    return ElementName(ControlName::GridRowBoxes.toString() + QString::number(row), cell);
}

namespace {

using namespace ControlName; // the form tables name every control

constexpr int px(int pixels)
{
    return pixels * TwipsPerPixel;
}

enum class Kind
{
    Panel,
    Frame,
    Label,
    TextBox,
    Button,
    CheckBox,
    Option,
    List
};

enum Flag : unsigned
{
    Hidden = 1u << 0,
    ReadOnly = 1u << 1,
    WordWrap = 1u << 2,
    Centred = 1u << 3,
    VCentre = 1u << 4,       // labels beside a box; others draw their text from the top
    BlueText = 1u << 5,      // the capital date on the drawing
    Title = 1u << 6,         // the drawing's titles
    CellBlue = 1u << 8,      // white on blue: the spacing cells of rows 6 and 8
    CellGrey = 1u << 9,      // white on grey: the characters-per-line cell of row 8
    HeadPaleBlue = 1u << 10, // the head "间距"
    CaptionText = 1u << 11,  // text in the system's caption colour: bank name and account cells
    FitWidth = 1u << 12,     // a label whose font steps down until its text fits its width
};

struct ControlDef
{
    Kind kind;
    QStringView name;
    QStringView parent; // empty for the window itself
    const char *caption;
    int left, top, width, height; // twips
    unsigned flags = 0;
    int maxLength = 0;
    const char *toolTip = nullptr;
};

// A line from (x1, y1) to (x2, y2) in twips; horizontal or vertical, one pixel wide.
struct LineDef
{
    QStringView name;
    QStringView parent;
    int x1, y1, x2, y2;
};

// In creation order: containers before their controls, and later controls lie above earlier ones
// (the fine-tune panel covers the default-printer label, the bank panels the title label).
const ControlDef FormControls[] = {
    // The cheque drawing: stub left of Line3, body right of it.
    {Kind::Frame, DrawingPanel, {}, "", 60, -60, 14775, 3795},
    {Kind::Label, StubTitleLabel, DrawingPanel, "支票存根", 180, 300, px(180), px(18)},
    {Kind::Label, StubNumberLabel, DrawingPanel, "№", 660, 660, px(20), px(16)},
    {Kind::Label, StubInfoLabel, DrawingPanel, "附加信息：", 180, 960, 2715, 1575, WordWrap},
    {Kind::Label, StubDateLabel, DrawingPanel, "出票日期      年   月   日 ", 240, 2100, px(178), px(16)},
    {Kind::Label, StubPayeeLabel, DrawingPanel, "收款人：", 240, 2460, px(178), px(16), FitWidth},
    {Kind::Label, StubAmountLabel, DrawingPanel, "金  额：", 240, 2760, px(178), px(16)},
    {Kind::Label, StubPurposeLabel, DrawingPanel, "用  途：", 240, 3120, px(178), px(16)},
    {Kind::Label, StubSignaturesLabel, DrawingPanel, "单位主管     会计", 240, 3480, px(178), px(16)},
    {Kind::Label, BankTitleLabel, DrawingPanel, "银行", 3900, 240, px(220), px(26), Title},
    {Kind::Label, ChequeTypeTitleLabel, DrawingPanel, "支票", 7260, 240, px(140), px(26), Title},
    {Kind::Label, BodyNumberLabel, DrawingPanel, "№", 9540, 300, px(20), px(16)},
    {Kind::Label, CapitalDateCaptionLabel, DrawingPanel, "出票日期（大写）", 3900, 720, px(98), px(16)},
    {Kind::Label, CapitalYearLabel, DrawingPanel, "YYYY", 5400, 660, px(58), px(16), BlueText},
    {Kind::Label, CapitalYearUnitLabel, DrawingPanel, "年", 6300, 660, px(16), px(16)},
    {Kind::Label, CapitalMonthLabel, DrawingPanel, "MM", 6600, 660, px(46), px(16), BlueText},
    {Kind::Label, CapitalMonthUnitLabel, DrawingPanel, "月", 7320, 660, px(16), px(16)},
    {Kind::Label, CapitalDayLabel, DrawingPanel, "DD", 7560, 660, px(42), px(16), BlueText},
    {Kind::Label, CapitalDayUnitLabel, DrawingPanel, "日", 8220, 660, px(16), px(16)},
    // The account and payee lines end where the amount's frame Frame6 begins.
    {Kind::Label, PayerBankLabel, DrawingPanel, "付款行名称：", 9540, 720, px(345), px(16)},
    {Kind::Label, DrawerAccountLabel, DrawingPanel, "出票人账号：", 9540, 960, px(345), px(16)},
    {Kind::Label, PayeeLabel, DrawingPanel, "收款人：", 3900, 960, px(370), px(16)},
    {Kind::Label, TenDaysLabel, DrawingPanel, "本支票限期十天", 3240, 1380, 315, 1335, WordWrap | Centred},
    {Kind::Frame, AmountPanel, DrawingPanel, "", 3900, 1200, 10215, 1035},
    {Kind::Label, CapitalAmountCaptionLabel, AmountPanel, "人民币 (大写)", 120, 240, px(42), px(36),
     WordWrap},
    {Kind::Label, CapitalAmountLabel, AmountPanel, "", 780, 360, px(320), px(18)},
    {Kind::Frame, DigitGridPanel, AmountPanel, "", 5640, 120, 3615, 875},
    {Kind::Label, PurposeLabel, DrawingPanel, "用途：", 3900, 2340, px(380), px(16)},
    {Kind::Label, PayFromAccountLabel, DrawingPanel, "上列款项从我账户支付", 3900, 2700, px(130), px(16)},
    {Kind::Label, DrawerSealLabel, DrawingPanel, "出票人盖章", 3900, 3240, px(70), px(16)},
    {Kind::Label, CheckedByLabel, DrawingPanel, "复核", 10440, 3060, px(30), px(16)},
    {Kind::Label, BookedByLabel, DrawingPanel, "记账", 11760, 3060, px(30), px(16)},
    {Kind::Label, AmountFiguresLabel, DrawingPanel, "", 6660, 3360, px(100), px(16), Hidden},
    {Kind::Frame, BodyBoxPanel, DrawingPanel, "", 9780, 2280, 4335, 555},
    {Kind::List, PayeeNumberList, DrawingPanel, "", px(930), px(80), px(40), px(80), Hidden},
    {Kind::List, PurposeNumberList, DrawingPanel, "", px(930), px(164), px(40), px(60), Hidden},

    // The title label that the bank panels cover, the default printer's name and the footer.
    {Kind::Label, TitleLabel, {}, "岚禾软件 简单方便", 1260, 4440, 1695, 435, VCentre},
    {Kind::Label, DefaultPrinterLabel, {}, "Labdefaultp", 3120, 7200, 5655, 495, FitWidth},
    {Kind::Label, FooterLabel, {}, "岚禾软件 设计制作", px(420), 7980, px(152), px(17), Centred | VCentre},
    // The state of the last print job, in the footer's row right of it, below every panel in
    // every mode; the resize handler keeps it beside the centred footer.
    {Kind::Label, PrintStatusLabel, {}, "", px(580), 7980, px(408), px(17), VCentre | FitWidth},

    // Input panel.
    {Kind::Panel, InputPanel, {}, "输入框", 3120, 3780, 5715, 3375},
    {Kind::Label, DateCaptionLabel, InputPanel, "出票日期：", px(8), px(20), px(62), px(20), VCentre},
    {Kind::TextBox, YearBox, InputPanel, "2009", px(72), px(20), px(44), px(20), 0, 8},
    {Kind::Label, YearUnitLabel, InputPanel, "年", px(118), px(20), px(14), px(20), VCentre},
    {Kind::TextBox, MonthBox, InputPanel, "10", px(134), px(20), px(26), px(20), 0, 2},
    {Kind::Label, MonthUnitLabel, InputPanel, "月", px(162), px(20), px(14), px(20), VCentre},
    {Kind::TextBox, DayBox, InputPanel, "15", px(178), px(20), px(26), px(20), 0, 2},
    {Kind::Label, DayUnitLabel, InputPanel, "日", px(206), px(20), px(14), px(20), VCentre},
    {Kind::TextBox, SpareA0Box, InputPanel, "", px(232), px(20), px(26), px(20), Hidden},
    {Kind::TextBox, SpareA1Box, InputPanel, "", px(260), px(20), px(26), px(20), Hidden},
    {Kind::TextBox, SpareA2Box, InputPanel, "", px(288), px(20), px(26), px(20), Hidden},
    {Kind::TextBox, SpareB0Box, InputPanel, "", px(232), px(20), px(26), px(20), Hidden},
    {Kind::TextBox, SpareB1Box, InputPanel, "", px(260), px(20), px(26), px(20), Hidden},
    {Kind::TextBox, SpareB2Box, InputPanel, "", px(288), px(20), px(26), px(20), Hidden},
    {Kind::Label, PayeeCaptionLabel, InputPanel, "收 款 人：", px(8), px(46), px(62), px(20), VCentre},
    {Kind::TextBox, PayeeBox, InputPanel, "", px(72), px(46), px(180), px(20)},
    {Kind::Button, TakePayeeButton, InputPanel, "↑<", px(254), px(46), px(28), px(20), Hidden},
    {Kind::Label, AmountCaptionLabel, InputPanel, "金    额：", px(8), px(72), px(62), px(20), VCentre},
    {Kind::TextBox, AmountBox, InputPanel, "", px(72), px(72), px(86), px(20), 0, 12},
    {Kind::TextBox, SpareAmount1Box, InputPanel, "", px(72), px(72), px(86), px(20), Hidden},
    {Kind::TextBox, SpareAmount2Box, InputPanel, "", px(72), px(72), px(86), px(20), Hidden},
    {Kind::CheckBox, StorePayeeCheck, InputPanel, "存新收款人入词库", px(162), px(72), px(122), px(20)},
    {Kind::CheckBox, StandardCapitalCheck, InputPanel, "规范大写", px(240), px(20), px(84), px(20), 0, 0,
     "按人民银行支付结算办法书写大写金额和日期：元后角为零分不为零时加“零”，10、20、30 日与 10 月前加“零”"},
    {Kind::Label, PurposeCaptionLabel, InputPanel, ">>用  途：", px(8), px(98), px(62), px(20), VCentre},
    {Kind::TextBox, PurposeBox, InputPanel, "", px(72), px(98), px(180), px(20), 0, 20},
    {Kind::TextBox, PurposeSpareBox, InputPanel, "", px(224), px(98), px(26), px(20), Hidden, 2, ".9帮助"},
    {Kind::Button, TakePurposeButton, InputPanel, "<<", px(254), px(98), px(28), px(20), Hidden},
    {Kind::Label, InfoCaptionLabel, InputPanel, "附加信息：", px(8), px(124), px(62), px(20), VCentre},
    {Kind::TextBox, InfoBox, InputPanel, "", px(72), px(124), px(300), px(20), 0, 100},
    {Kind::Label, PayerBankCaptionLabel, InputPanel, "付款行名：", px(8), px(150), px(62), px(20),
     Hidden | VCentre},
    {Kind::TextBox, PayerBankBox, InputPanel, "", px(72), px(150), px(150), px(20), Hidden, 12},
    {Kind::Label, AccountCaptionLabel, InputPanel, "账号：", px(228), px(150), px(38), px(20),
     Hidden | VCentre},
    {Kind::TextBox, AccountBox, InputPanel, "", px(266), px(150), px(106), px(20), Hidden},
    {Kind::CheckBox, ParametersCheck, InputPanel, "参数", px(8), px(176), px(50), px(20)},
    {Kind::CheckBox, BanksCheck, InputPanel, "选银行", px(60), px(176), px(64), px(20)},
    {Kind::CheckBox, SimpleModeCheck, InputPanel, "切换", px(126), px(176), px(52), px(20)},
    {Kind::Button, SetDefaultButton, InputPanel, "设默认银行(&D)", px(8), px(199), px(90), px(22)},
    {Kind::Button, JournalButton, InputPanel, "打印记录(&J)", px(100), px(199), px(80), px(22)},
    {Kind::Button, PrintButton, InputPanel, "默认机打印↓\n(&P)", px(184), px(176), px(96), px(45)},
    {Kind::Button, SelectPrinterButton, InputPanel, "选择机打印\n(&L)", px(284), px(176), px(90), px(45)},
    {Kind::List, PayeeList, InputPanel, "", px(286), px(44), px(90), px(102), Hidden},
    {Kind::List, PurposeList, InputPanel, "", px(286), px(96), px(90), px(62), Hidden},

    // Parameter panel; its grid rows are built from the printed fields (gridRowOf below).
    {Kind::Panel, ParameterPanel, {}, "参数[F2参考参数]>>>", 8880, 3780, 5835, 4095, Hidden},
    {Kind::TextBox, LeftHeadBox, ParameterPanel, "左边距", px(99), px(16), px(90), px(17),
     ReadOnly | Centred},
    {Kind::TextBox, TopHeadBox, ParameterPanel, "上距", px(189), px(16), px(34), px(17), ReadOnly | Centred},
    {Kind::TextBox, SpacingHeadBox, ParameterPanel, "间距", px(223), px(16), px(34), px(17),
     ReadOnly | Centred | HeadPaleBlue},
    {Kind::TextBox, ContentHeadBox, ParameterPanel, "内容", px(257), px(16), px(62), px(17),
     ReadOnly | Centred},
    {Kind::TextBox, SizeHeadBox, ParameterPanel, "字号", px(319), px(16), px(32), px(17), ReadOnly | Centred,
     0, "附加信息特别填写的是字数不是字号"},
    {Kind::TextBox, PrintHeadBox, ParameterPanel, "印否", px(351), px(16), px(32), px(17),
     ReadOnly | Centred},
    {Kind::Label, StubRowsLabel, ParameterPanel, "支  票  存  根 ", px(3), px(158), px(17), px(80),
     WordWrap | Centred | VCentre},
    {Kind::Button, PreviewButton, ParameterPanel, "预览(&V)", px(319), px(245), px(64), px(23)},
    {Kind::Button, CalibrateButton, ParameterPanel, "校准页(&K)", px(253), px(245), px(64), px(23), 0, 0,
     "在普通纸上打印标尺和各项的落点，对着支票透光读出需要的微调"},
    {Kind::Button, LayoutViewButton, ParameterPanel, "版式编辑…", px(167), px(245), px(84), px(23), 0, 0,
     "按比例显示版面，可垫空白支票的扫描图，拖动或用方向键摆放各项"},

    // Printer list; start-up moves it onto the parameter panel.
    {Kind::Panel, PrinterPanel, {}, "打印机列表", 9000, 3900, 4455, 3855, Hidden},
    {Kind::List, PrinterList, PrinterPanel, "", px(8), px(20), px(281), px(229)},

    // Bank and cheque-type panels; their option buttons are built from the bank and type names.
    {Kind::Panel, BankPanel, {}, "支票所属银行", 60, 3780, 2955, 3135, Hidden},
    {Kind::Panel, ChequeTypePanel, {}, "支票类型", 60, 6960, 2955, 615, Hidden},

    // Fine-tune panel, over the default printer's name.
    {Kind::Panel, FineTunePanel, {}, "打印整体微调", 3120, 7200, 5715, 675, Hidden},
    {Kind::Button, LeftButton, FineTunePanel, "向左", px(8), px(18), px(38), px(22)},
    {Kind::TextBox, RightOffsetBox, FineTunePanel, "0", px(48), px(18), px(40), px(22)},
    {Kind::Button, RightButton, FineTunePanel, "向右", px(90), px(18), px(38), px(22)},
    {Kind::Button, UpButton, FineTunePanel, "向上", px(136), px(18), px(38), px(22)},
    {Kind::TextBox, DownOffsetBox, FineTunePanel, "0", px(176), px(18), px(40), px(22)},
    {Kind::Button, DownButton, FineTunePanel, "向下", px(218), px(18), px(38), px(22)},
    {Kind::Button, SaveButton, FineTunePanel, "微调和参数保存(&S)", px(264), px(18), px(110), px(22)},
};

const LineDef FormLines[] = {
    {StubLine, DrawingPanel, 2940, 0, 2940, 3795},
    {TitleTopLine, {}, 60, 4140, 3000, 4140},
    {TitleSideLine, {}, 3000, 4140, 3000, 4980},
    {FooterLine, {}, 60, 7920, 14820, 7920},
    {StubRowsTopLine, ParameterPanel, px(3), px(153), px(383), px(153)},
    {StubRowsSideLine, ParameterPanel, px(21), px(153), px(21), px(240)},
};

// The parameter grid. Columns in pixels within Frame1: three places under "左边距", then
// "上距", "间距", "内容", "字号" and "印否".
struct GridColumn
{
    int left, width;
};
constexpr GridColumn ColCaption{23, 76};
constexpr GridColumn ColLeft1{99, 30}, ColLeft2{129, 30}, ColLeft3{159, 30}, ColLeftAll{99, 90};
constexpr GridColumn ColTop{189, 34}, ColSpacing{223, 34}, ColContent{257, 62}, ColSize{319, 32},
    ColPrint{351, 32};
constexpr GridColumn ColSpacingContent{223, 96};

struct GridCell
{
    GridColumn column;
    unsigned flags;
    const char *toolTip;
};

struct GridRow
{
    GridCell cells[ParamCount]; // cells 1..5
};

constexpr GridRow DateRow{{{ColLeft1, 0, "年首字左距"},
                           {ColTop, 0, nullptr},
                           {ColLeft2, 0, "月首字左距"},
                           {ColSize, 0, nullptr},
                           {ColLeft3, 0, "日首字左距"}}};
constexpr GridRow TextRow{{{ColLeftAll, 0, nullptr},
                           {ColTop, 0, nullptr},
                           {ColContent, 0, nullptr},
                           {ColSize, 0, nullptr},
                           {ColPrint, 0, nullptr}}};

constexpr GridRow wideRow(unsigned contentFlags)
{
    return {{{ColLeftAll, 0, nullptr},
             {ColTop, 0, nullptr},
             {ColSpacingContent, contentFlags, nullptr},
             {ColSize, 0, nullptr},
             {ColPrint, 0, nullptr}}};
}

constexpr GridRow DigitRow{{{ColLeftAll, 0, "[亿]列左距"},
                            {ColTop, 0, nullptr},
                            {ColSpacing, CellBlue, "列间隔"},
                            {ColSize, 0, nullptr},
                            {ColPrint, 0, nullptr}}};
constexpr GridRow LinesRow{{{ColLeftAll, 0, nullptr},
                            {ColTop, 0, nullptr},
                            {ColSpacing, CellBlue, "行间距"},
                            {ColSize, CellGrey, "本格特别填写每行字数，而不是字号。"},
                            {ColPrint, 0, nullptr}}};

// The cells of a row of the grid, by the shape of its field; the payer bank, the payee and the
// account have a wider content cell. The rows' captions are GridCaption's.
GridRow gridRowOf(const PrintedField &field)
{
    switch (field.row) {
    case PrintField::PayerBankName:
    case PrintField::DrawerAccount:
        return wideRow(CaptionText);
    case PrintField::Payee:
        return wideRow(0u);
    default:
        break;
    }
    switch (field.shape) {
    case FieldShape::DateParts:
        return DateRow;
    case FieldShape::Text:
        return TextRow;
    case FieldShape::DigitRow:
        return DigitRow;
    case FieldShape::NotPrinted:
        return LinesRow;
    }
    return TextRow;
}

constexpr int GridHeadTop = 16;
constexpr int GridRowHeight = 17;

int gridRowTop(int row)
{
    // A small gap above rows 8..12 (the additional information and the stub rows) leaves room
    // for Line31.
    return GridHeadTop + row * GridRowHeight + (row >= 8 ? 3 : 0);
}

const QColor Blue(0, 0, 255);
const QColor Grey(128, 128, 128); // the drawing's lines and the grey grid cell

QRect twipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

void applyFlags(QWidget *w, unsigned flags)
{
    if (flags & (BlueText | CellBlue | CellGrey | HeadPaleBlue | CaptionText)) {
        QPalette palette = w->palette();
        if (flags & BlueText)
            palette.setColor(QPalette::WindowText, Blue);
        if (flags & CellBlue) {
            palette.setColor(QPalette::Base, Blue);
            palette.setColor(QPalette::Text, Qt::white);
        }
        if (flags & CellGrey) {
            palette.setColor(QPalette::Base, Grey);
            palette.setColor(QPalette::Text, Qt::white);
        }
        if (flags & HeadPaleBlue)
            palette.setColor(QPalette::Base, QColor(204, 232, 255));
        if (flags & CaptionText)
            palette.setColor(QPalette::Text, palette.color(QPalette::Active, QPalette::Highlight));
        w->setPalette(palette);
    }
    if (flags & Title) {
        QFont font = w->font();
        font.setBold(true);
        font.setPixelSize(18);
        w->setFont(font);
    }
    if (flags & Hidden)
        w->setVisible(false);
}

// A one-line label that shows its whole text within its width: the font steps down from the
// label's own size until the text fits (no smaller than MinimumPixelSize), and the tooltip holds
// the whole text. The label keeps its place and size. The text is checked when the label is
// drawn, since a label has no signal for a new text.
class FittingLabel final : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_fitted || m_fittedText != text())
            fit();
        QLabel::paintEvent(event);
    }

private:
    static constexpr int MinimumPixelSize = 6;

    void fit()
    {
        if (!m_fitted)
            m_designFont = font();
        m_fitted = true;
        m_fittedText = text();
        // A tooltip takes a text that looks like markup for markup: such a text (a payee typed as
        // "<b>…") is escaped, so that the tooltip shows it as the label does.
        setToolTip(Qt::mightBeRichText(m_fittedText)
                       ? Qt::convertFromPlainText(m_fittedText, Qt::WhiteSpaceNormal)
                       : m_fittedText);
        QFont fitted = m_designFont;
        const int width = contentsRect().width();
        for (int size = m_designFont.pixelSize(); size >= MinimumPixelSize; --size) {
            fitted.setPixelSize(size);
            if (QFontMetrics(fitted).horizontalAdvance(m_fittedText) <= width)
                break;
        }
        if (fitted != font())
            setFont(fitted);
    }

    bool m_fitted = false;
    QString m_fittedText;
    QFont m_designFont;
};

QWidget *makeControl(const ControlDef &control, QWidget *parent)
{
    const QString caption = QString::fromUtf8(control.caption);
    QWidget *w = nullptr;
    switch (control.kind) {
    case Kind::Panel: // in the simple mode the moved panels cover the bank panels and the title
    case Kind::Frame:
        w = new Panel(caption, parent);
        break;
    case Kind::Label: {
        auto *label =
            (control.flags & FitWidth) ? new FittingLabel(caption, parent) : new QLabel(caption, parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(control.flags & WordWrap);
        Qt::Alignment align = (control.flags & Centred) ? Qt::AlignHCenter : Qt::AlignLeft;
        align |= (control.flags & VCentre) ? Qt::AlignVCenter : Qt::AlignTop;
        label->setAlignment(align);
        w = label;
        break;
    }
    case Kind::TextBox: {
        auto *box = new QLineEdit(caption, parent);
        if (control.maxLength > 0) {
            box->setMaxLength(control.maxLength);
            box->setProperty(DesignMaxLengthProperty, control.maxLength);
        }
        box->setReadOnly(control.flags & ReadOnly);
        if (control.flags & ReadOnly)
            box->setFocusPolicy(Qt::NoFocus); // a column head: read, never typed into
        if (control.flags & Centred)
            box->setAlignment(Qt::AlignCenter);
        box->setTextMargins(0, 0, 0, 0);
        w = box;
        break;
    }
    case Kind::Button:
        w = new QPushButton(caption, parent);
        break;
    case Kind::CheckBox:
        w = new QCheckBox(caption, parent);
        break;
    case Kind::Option:
        w = new QRadioButton(caption, parent);
        break;
    case Kind::List:
        w = new QListWidget(parent);
        break;
    }
    w->setObjectName(control.name.toString());
    w->setGeometry(twipsRect(control.left, control.top, control.width, control.height));
    if (control.toolTip)
        w->setToolTip(QString::fromUtf8(control.toolTip));
    applyFlags(w, control.flags);
    return w;
}

QWidget *makeLine(const LineDef &design, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(design.name.toString());
    const int x1 = TwipsToPixels(design.x1), y1 = TwipsToPixels(design.y1);
    const int x2 = TwipsToPixels(design.x2), y2 = TwipsToPixels(design.y2);
    line->setGeometry(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Grey);
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    return line;
}

QWidget *parentOf(QStringView name, QWidget *window, const QHash<QString, QWidget *> &controls)
{
    if (name.isEmpty())
        return window;
    QWidget *parent = controls.value(name.toString());
    Q_ASSERT_X(parent, "BuildFrminputForm", qPrintable(name.toString()));
    return parent;
}

void addControl(QHash<QString, QWidget *> &controls, QWidget *w)
{
    Q_ASSERT_X(!controls.contains(w->objectName()), "BuildFrminputForm", qPrintable(w->objectName()));
    controls.insert(w->objectName(), w);
}

void buildDigitGrid(QHash<QString, QWidget *> &controls)
{
    // Column heads and digit cells, place 0 (分) on the right to place 10 (亿) on the left, with a
    // line between neighbouring columns.
    QWidget *digitPanel = controls.value(DigitGridPanel.toString());
    for (int i = 0; i <= 10; ++i) {
        const int left = 3120 - 300 * i;
        auto *head = new QLabel(DigitPlaceNames[static_cast<size_t>(i)].first(1).toString(), digitPanel);
        head->setObjectName(ElementName(DigitHeadLabels, i));
        head->setGeometry(twipsRect(left, 180, 240, 240));
        head->setAlignment(Qt::AlignCenter);
        addControl(controls, head);

        auto *digit = new QLabel(digitPanel);
        digit->setObjectName(ElementName(DigitLabels, i));
        digit->setGeometry(twipsRect(i == 0 ? 3180 : left, 540, 240, 240));
        digit->setAlignment(Qt::AlignCenter);
        digit->setTextFormat(Qt::PlainText);
        addControl(controls, digit);
    }
    for (int k = 0; k < 10; ++k) {
        const int x = 3120 - 300 * k - 30; // between place k and place k + 1
        const LineDef line{{}, {}, x, 60, x, 810};
        QWidget *w = makeLine(line, digitPanel);
        w->setObjectName(ElementName(DigitGridLines, k));
        addControl(controls, w);
    }
}

// The head above a grid column, for a cell's accessible name.
QString columnHead(const GridColumn &column)
{
    if (column.left < ColTop.left)
        return QStringLiteral("左边距");
    if (column.left == ColTop.left)
        return QStringLiteral("上距");
    if (column.left == ColSpacing.left)
        return column.width == ColSpacing.width ? QStringLiteral("间距") : QStringLiteral("内容");
    if (column.left == ColContent.left)
        return QStringLiteral("内容");
    return column.left == ColSize.left ? QStringLiteral("字号") : QStringLiteral("印否");
}

// What a screen reader says for each entry box: its caption on the form.
struct AccessibleNameDef
{
    QStringView control;
    const char *name;
};
const AccessibleNameDef AccessibleNames[] = {
    {YearBox, "出票日期：年"},    {MonthBox, "出票日期：月"},  {DayBox, "出票日期：日"},
    {PayeeBox, "收款人"},         {AmountBox, "金额"},         {PurposeBox, "用途"},
    {InfoBox, "附加信息"},        {PayerBankBox, "付款行名"},  {AccountBox, "账号"},
    {RightOffsetBox, "整体右移"}, {DownOffsetBox, "整体下移"}, {PayeeList, "收款人词库"},
    {PurposeList, "用途列表"},    {PrinterList, "打印机列表"},
};

void buildGrid(QHash<QString, QWidget *> &controls)
{
    QWidget *parameterPanel = controls.value(ParameterPanel.toString());
    for (int r = 1; r <= FieldCount; ++r) {
        const PrintedField &field = PrintedFields()[static_cast<size_t>(r - 1)];
        const GridRow row = gridRowOf(field);
        const int top = gridRowTop(r);
        auto *caption = new QLineEdit(QString::fromUtf16(field.caption), parameterPanel);
        caption->setObjectName(GridCellName(r, 0));
        caption->setReadOnly(true);
        caption->setTextMargins(0, 0, 0, 0);
        caption->setGeometry(ColCaption.left, top, ColCaption.width, GridRowHeight);
        caption->setFocusPolicy(Qt::NoFocus);
        addControl(controls, caption);
        for (int k = 1; k <= ParamCount; ++k) {
            const GridCell &cell = row.cells[k - 1];
            auto *box = new QLineEdit(parameterPanel);
            box->setObjectName(GridCellName(r, k));
            box->setTextMargins(0, 0, 0, 0);
            box->setGeometry(cell.column.left, top, cell.column.width, GridRowHeight);
            if (cell.toolTip)
                box->setToolTip(QString::fromUtf8(cell.toolTip));
            box->setAccessibleName(
                caption->text() + QStringLiteral("：") +
                (cell.toolTip ? QString::fromUtf8(cell.toolTip) : columnHead(cell.column)));
            applyFlags(box, cell.flags);
            addControl(controls, box);
        }
    }
}

// The place of bank button `index` of `count` in a bank panel `panelHeight` pixels high: two
// columns, the first half of the banks down the left one and the rest down the right one (sixteen
// banks: 0..7 left, 8..15 right). The rows come closer together when more than sixteen banks need
// them to stay inside the panel, so that no button lies on another or outside the panel.
QRect bankButtonRect(int index, int count, int panelHeight)
{
    const int rows = std::max(1, (count + 1) / 2);
    const int pitch = std::min(23, (panelHeight - 21) / rows);
    const int column = index / rows, row = index % rows;
    return {column == 0 ? 3 : 94, 18 + pitch * row, column == 0 ? 90 : 101, pitch - 1};
}

void buildOptionButtons(QHash<QString, QWidget *> &controls)
{
    // A button for every bank name, in two columns. The longest names need a slightly smaller
    // face and indicator to fit the panel's width.
    QWidget *bankPanel = controls.value(BankPanel.toString());
    QWidget *typePanel = controls.value(ChequeTypePanel.toString());
    const QString compact = QStringLiteral("QRadioButton { spacing: 2px; }"
                                           "QRadioButton::indicator { width: 10px; height: 10px; }");
    bankPanel->setStyleSheet(compact);
    typePanel->setStyleSheet(compact);
    QFont small = bankPanel->font();
    small.setPixelSize(11);
    const QStringList &banks = BankNames();
    for (int i = 0; i < banks.size(); ++i) {
        auto *button = new QRadioButton(banks[i], bankPanel);
        button->setObjectName(ElementName(BankOptions, i));
        button->setFont(small);
        button->setGeometry(bankButtonRect(i, static_cast<int>(banks.size()), bankPanel->height()));
        addControl(controls, button);
    }
    // At design time bank 3 and cheque type 0 are the selected buttons.
    static_cast<QRadioButton *>(controls.value(ElementName(BankOptions, 3)))->setChecked(true);

    const QStringList &types = ChequeTypeNames();
    for (int i = 0; i < types.size(); ++i) {
        auto *button = new QRadioButton(types[i], typePanel);
        button->setObjectName(ElementName(ChequeTypeOptions, i));
        button->setFont(small);
        button->setGeometry(i == 0 ? 12 : 104, 17, 88, 20);
        addControl(controls, button);
    }
    static_cast<QRadioButton *>(controls.value(ElementName(ChequeTypeOptions, 0)))->setChecked(true);
}

} // namespace

QHash<QString, QWidget *> BuildFrminputForm(QWidget *window)
{
    QHash<QString, QWidget *> controls;
    controls.reserve(256);
    for (const ControlDef &control : FormControls)
        addControl(controls, makeControl(control, parentOf(control.parent, window, controls)));
    for (const LineDef &design : FormLines)
        addControl(controls, makeLine(design, parentOf(design.parent, window, controls)));
    buildDigitGrid(controls);
    buildGrid(controls);
    buildOptionButtons(controls);
    for (const AccessibleNameDef &def : AccessibleNames)
        controls.value(def.control.toString())->setAccessibleName(QString::fromUtf8(def.name));

    // Tab order: the entry path year, month, day, payee, amount, purpose, additional information,
    // then the print button (the arrow keys follow the same path); the rest after it.
    QWidget *previous = nullptr;
    for (QStringView name :
         {YearBox, MonthBox, DayBox, PayeeBox, AmountBox, PurposeBox, InfoBox, PrintButton,
          SelectPrinterButton, PayerBankBox, AccountBox, StorePayeeCheck, StandardCapitalCheck,
          ParametersCheck, BanksCheck, SimpleModeCheck, SetDefaultButton, JournalButton}) {
        QWidget *next = controls.value(name.toString());
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }

    // Lines in front of their panel's controls; the panels in front of the title, its lines and the
    // default printer's name, and the panels the simple mode moves in front of the bank panels.
    for (QStringView name : {StubLine, StubRowsTopLine, StubRowsSideLine, BankPanel, ChequeTypePanel,
                             PrinterPanel, ParameterPanel, InputPanel, FineTunePanel})
        controls.value(name.toString())->raise();
    return controls;
}

} // namespace vozaroz
