#pragma once

// The name of every control of the window, as its objectName: the form table builds the controls
// under these names, the handlers and the tests find them by them. A control array has one name
// for the array; element i is ElementName(array, i) ("Text1(0)"), and an element that the code
// uses on its own has a name of its own too.
//
// The last word of a constant tells the control's type: Panel, Label, Box (text box), Button,
// Check (check box), Option (option button), List, Line; an array's is plural.

#include <QStringView>

namespace vozaroz::ControlName {

// Panels.
inline constexpr QStringView DrawingPanel = u"Frame4";         // the cheque drawing, stub left and body right
inline constexpr QStringView InputPanel = u"FraWritein";       // 输入框
inline constexpr QStringView ParameterPanel = u"Frame1";       // 参数: the layout grid
inline constexpr QStringView PrinterPanel = u"Frame3";         // 打印机列表
inline constexpr QStringView BankPanel = u"Frabank";           // 支票所属银行
inline constexpr QStringView ChequeTypePanel = u"Frabanktype"; // 支票类型
inline constexpr QStringView FineTunePanel = u"Frasmall";      // 打印整体微调

// The cheque drawing: the stub.
inline constexpr QStringView StubTitleLabel = u"Labbankleft";   // bank name + 支票存根
inline constexpr QStringView StubNumberLabel = u"Label20";      // №
inline constexpr QStringView StubInfoLabel = u"Labinfoadd";     // 附加信息, several lines
inline constexpr QStringView StubDateLabel = u"Labdate2";       // 出票日期：year年month月day日
inline constexpr QStringView StubPayeeLabel = u"Labforman2";    // 收款人：
inline constexpr QStringView StubAmountLabel = u"Labxxje2";     // 金  额：
inline constexpr QStringView StubPurposeLabel = u"Labuserfor2"; // 用  途：
inline constexpr QStringView StubSignaturesLabel = u"Label26";  // 单位主管     会计
inline constexpr QStringView StubLine = u"Line3";               // between stub and body

// The cheque drawing: the body.
inline constexpr QStringView BankTitleLabel = u"Labbank";          // the bank's name
inline constexpr QStringView ChequeTypeTitleLabel = u"Labtype";    // the cheque type's name
inline constexpr QStringView BodyNumberLabel = u"Labno";           // №
inline constexpr QStringView CapitalDateCaptionLabel = u"Labdate"; // 出票日期（大写）
inline constexpr QStringView CapitalYearLabel = u"Labyear";        // the year in capitals
inline constexpr QStringView CapitalYearUnitLabel = u"Label14";    // 年
inline constexpr QStringView CapitalMonthLabel = u"Labmonth";      // the month in capitals
inline constexpr QStringView CapitalMonthUnitLabel = u"Label15";   // 月
inline constexpr QStringView CapitalDayLabel = u"Labday";          // the day in capitals
inline constexpr QStringView CapitalDayUnitLabel = u"Label16";     // 日
inline constexpr QStringView PayerBankLabel = u"Labsubbank";       // 付款行名称：
inline constexpr QStringView DrawerAccountLabel = u"Labsubbankno"; // 出票人账号：
inline constexpr QStringView PayeeLabel = u"Labforman";            // 收款人：
inline constexpr QStringView TenDaysLabel = u"Labdayslimited";     // 本支票限期十天
inline constexpr QStringView AmountPanel = u"Frame6";              // the capital amount and the digit grid
inline constexpr QStringView CapitalAmountCaptionLabel = u"Labdxjetitle"; // 人民币 (大写)
inline constexpr QStringView CapitalAmountLabel = u"Labdxje";             // the amount in capitals
inline constexpr QStringView DigitGridPanel = u"Frame2";                  // the digit columns
inline constexpr QStringView DigitHeadLabels = u"Labsmallnum";            // 分 (0) … 亿 (10)
inline constexpr QStringView DigitLabels = u"Labsmallnum2";      // the digit of place i, under its head
inline constexpr QStringView DigitGridLines = u"Linesmall";      // line k between places k and k + 1
inline constexpr QStringView PurposeLabel = u"Labusefor";        // 用途：
inline constexpr QStringView PayFromAccountLabel = u"Label10";   // 上列款项从我账户支付
inline constexpr QStringView DrawerSealLabel = u"Label11";       // 出票人盖章
inline constexpr QStringView CheckedByLabel = u"Label12";        // 复核
inline constexpr QStringView BookedByLabel = u"Label13";         // 记账
inline constexpr QStringView AmountFiguresLabel = u"Labxxje";    // hidden: the amount in figures
inline constexpr QStringView BodyBoxPanel = u"Frame7";           // an empty framed box
inline constexpr QStringView PayeeNumberList = u"Listman2";      // hidden: numbers of the payee list
inline constexpr QStringView PurposeNumberList = u"Listusefor2"; // hidden: numbers of the purpose list

// Outside the panels.
inline constexpr QStringView TitleLabel = u"Labortantitle";        // the title the bank panels cover
inline constexpr QStringView TitleTopLine = u"Line29";             // above the title
inline constexpr QStringView TitleSideLine = u"Line30";            // right of the title
inline constexpr QStringView DefaultPrinterLabel = u"Labdefaultp"; // the printer 默认机打印↓ uses
inline constexpr QStringView FooterLine = u"Line1";                // across the window
inline constexpr QStringView FooterLabel = u"LabDesignCompany";    // the footer, centred
inline constexpr QStringView PrintStatusLabel = u"Labprintstatus"; // the print job state, by the footer

// Input panel.
inline constexpr QStringView DateCaptionLabel = u"Label3";        // 出票日期：
inline constexpr QStringView DateBoxes = u"Text1";                // year, month, day
inline constexpr QStringView YearBox = u"Text1(0)";               // the year
inline constexpr QStringView YearUnitLabel = u"Label4";           // 年
inline constexpr QStringView MonthBox = u"Text1(1)";              // the month
inline constexpr QStringView MonthUnitLabel = u"Label5";          // 月
inline constexpr QStringView DayBox = u"Text1(2)";                // the day
inline constexpr QStringView DayUnitLabel = u"Label6";            // 日
inline constexpr QStringView SpareA0Box = u"Text5(0)";            // hidden, no behaviour
inline constexpr QStringView SpareA1Box = u"Text5(1)";            // hidden, no behaviour
inline constexpr QStringView SpareA2Box = u"Text5(2)";            // hidden, no behaviour
inline constexpr QStringView SpareB0Box = u"Text6(0)";            // hidden, no behaviour
inline constexpr QStringView SpareB1Box = u"Text6(1)";            // hidden, no behaviour
inline constexpr QStringView SpareB2Box = u"Text6(2)";            // hidden, no behaviour
inline constexpr QStringView PayeeCaptionLabel = u"Label27";      // 收 款 人：
inline constexpr QStringView PartyBoxes = u"Text2";               // payer bank, payee, drawer account
inline constexpr QStringView PayeeBox = u"Text2(1)";              // 收款人
inline constexpr QStringView TakePayeeButton = u"Cmdselectman";   // ↑<: takes the picked payee
inline constexpr QStringView AmountCaptionLabel = u"Label2";      // 金    额：
inline constexpr QStringView AmountBoxes = u"Text3";              // the amount box and two hidden ones
inline constexpr QStringView AmountBox = u"Text3(0)";             // 金额
inline constexpr QStringView SpareAmount1Box = u"Text3(1)";       // hidden
inline constexpr QStringView SpareAmount2Box = u"Text3(2)";       // hidden
inline constexpr QStringView StorePayeeCheck = u"Chkisinlistman"; // 存新收款人入词库
inline constexpr QStringView StandardCapitalCheck = u"Chkstandardcapital"; // 规范大写
inline constexpr QStringView PurposeCaptionLabel = u"Label7";  // >>用  途：, a click shows the quick codes
inline constexpr QStringView PurposeBox = u"Text4(0)";         // 用途
inline constexpr QStringView PurposeSpareBox = u"Text4(2)";    // hidden, tooltip .9帮助
inline constexpr QStringView TakePurposeButton = u"Cmdusefor"; // <<: takes the picked purpose
inline constexpr QStringView InfoCaptionLabel = u"Label9";     // 附加信息：
inline constexpr QStringView InfoBox = u"Text4(1)";            // 附加信息
inline constexpr QStringView PayerBankCaptionLabel = u"Label1";    // 付款行名：, simple mode only
inline constexpr QStringView PayerBankBox = u"Text2(0)";           // 付款行名, simple mode only
inline constexpr QStringView AccountCaptionLabel = u"Label28";     // 账号：, simple mode only
inline constexpr QStringView AccountBox = u"Text2(2)";             // 出票人账号, simple mode only
inline constexpr QStringView ParametersCheck = u"Check1";          // 参数
inline constexpr QStringView BanksCheck = u"Chkopen";              // 选银行
inline constexpr QStringView SimpleModeCheck = u"ChkSimple";       // 切换
inline constexpr QStringView SetDefaultButton = u"Cmddefaultload"; // 设默认银行
inline constexpr QStringView JournalButton = u"Cmdjournal";        // 打印记录
inline constexpr QStringView PrintButton = u"CMDPRINT";            // 默认机打印↓
inline constexpr QStringView SelectPrinterButton = u"Cmdselectp";  // 选择机打印
inline constexpr QStringView PayeeList = u"Listman";               // the payee dictionary
inline constexpr QStringView PurposeList = u"Listusefor";          // the purposes

// Parameter panel: the column heads, the grid rows and the stub rows' marks.
inline constexpr QStringView LeftHeadBox = u"Txtleft";  // 左边距
inline constexpr QStringView TopHeadBox = u"Txttop";    // 上距
inline constexpr QStringView SpacingHeadBox = u"Text7"; // 间距
inline constexpr QStringView ContentHeadBox = u"Text8"; // 内容
inline constexpr QStringView SizeHeadBox = u"Text9";    // 字号
inline constexpr QStringView PrintHeadBox = u"Text10";  // 印否
inline constexpr QStringView GridRowBoxes = u"Txtset";  // row r is the array Txtset<r>: GridCellName(r, cell)
inline constexpr QStringView StubRowsLabel = u"Label8"; // 支  票  存  根
inline constexpr QStringView StubRowsTopLine = u"Line31";       // above the stub rows
inline constexpr QStringView StubRowsSideLine = u"Line2";       // beside the stub rows
inline constexpr QStringView PreviewButton = u"Cmdpreprint";    // 预览
inline constexpr QStringView CalibrateButton = u"Cmdcalibrate"; // 校准页
inline constexpr QStringView LayoutViewButton = u"Cmdlayout";   // 版式编辑…: the layout view

// Printer panel.
inline constexpr QStringView PrinterList = u"List1"; // the installed printers

// Bank and cheque-type panels.
inline constexpr QStringView BankOptions = u"Optionbank";        // a button per bank name
inline constexpr QStringView ChequeTypeOptions = u"Optionctype"; // 现金支票, 转帐支票

// Fine-tune panel.
inline constexpr QStringView LeftButton = u"Cmdleft";      // 向左
inline constexpr QStringView RightOffsetBox = u"Txtright"; // the offset to the right
inline constexpr QStringView RightButton = u"Cmdright";    // 向右
inline constexpr QStringView UpButton = u"Cmdup";          // 向上
inline constexpr QStringView DownOffsetBox = u"Txtdown";   // the offset downwards
inline constexpr QStringView DownButton = u"Cmddown";      // 向下
inline constexpr QStringView SaveButton = u"Cmdsave";      // 微调和参数保存

} // namespace vozaroz::ControlName
