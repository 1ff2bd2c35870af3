#pragma once

#include "printing/PrintEngine.h"

#include <QList>

// The cheque the printing tests print: 1234.50 on a layout with the stub on the left and the
// body on the right, offsets R = 2 and D = -1.
namespace vozaroz::test {

using Row = std::array<QString, ParamCount>;

inline ChequeSnapshot sampleCheque()
{
    ChequeSnapshot c;
    c.amount = ChequeAmount(QStringLiteral("1234.50"));
    c.dateFigures = {QStringLiteral("2024"), QStringLiteral("03"), QStringLiteral("15")};
    c.capitalYear = QStringLiteral("贰零贰肆");
    c.capitalMonth = QStringLiteral("零叁");
    c.capitalDay = QStringLiteral("壹拾伍");
    c.payerBank = QStringLiteral("中国工商银行北京分行");
    c.payee = QStringLiteral("上海某某贸易有限公司");
    c.drawerAccount = QStringLiteral("0200001234567890");
    c.capitalAmount = QStringLiteral("壹仟贰佰叁拾肆元伍角");
    c.digits = {QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("￥")};
    c.purpose = QStringLiteral("货款");
    // clang-format off
    c.grid = {
        Row{"110", "6", "140", "11", "160"},                    // 1 capital date: year, top, month, size, day
        Row{"210", "14", "中国工商银行北京分行", "10", "1"},    // 2 payer bank
        Row{"100", "14", "", "11", "1"},                        // 3 payee
        Row{"210", "20", "0200001234567890", "10", "1"},        // 4 drawer account
        Row{"105", "27", "", "12", "1"},                        // 5 amount in words
        Row{"220", "27", "5.3", "10", "1"},                     // 6 digits: 亿 column, top, spacing
        Row{"100", "40", "", "10", "1"},                        // 7 purpose
        Row{"100", "50", "10", "20", "1"},                      // 8 additional information
        Row{"12", "20", "25", "10", "33"},                      // 9 stub date
        Row{"12", "28", "", "10", "1"},                         // 10 stub payee
        Row{"12", "36", "", "10", "1"},                         // 11 stub amount
        Row{"12", "44", "", "10", "1"},                         // 12 stub purpose
    };
    // clang-format on
    c.offsetRight = QStringLiteral("2");
    c.offsetDown = QStringLiteral("-1");
    return c;
}

// Digit cells as the amount box would leave them, from the text of the amount.
inline std::array<QString, DigitCellCount> digitCells(const QString &amount)
{
    std::array<QString, DigitCellCount> cells;
    QString digits = amount;
    digits.remove(u'.');
    const auto n = digits.size();
    for (qsizetype i = 0; i < n && i < DigitCellCount; ++i)
        cells[i] = digits.at(n - 1 - i);
    if (n < DigitCellCount)
        cells[n] = QStringLiteral("￥");
    return cells;
}

struct PlacedText
{
    QString text;
    double x;      // left of the first character, logical units (mm)
    double y;      // top
    double points; // font size
};

// Where each text of sampleCheque() goes: the layout positions plus the offsets.
inline QList<PlacedText> samplePlacement()
{
    return {
        {"贰零贰肆", 112, 5, 11},
        {"零叁", 142, 5, 11},
        {"壹拾伍", 162, 5, 11},
        {"中国工商银行北京分行", 212, 13, 10},
        {"上海某某贸易有限公司", 102, 13, 11},
        {"0200001234567890", 212, 19, 10},
        {"壹仟贰佰叁拾肆元伍角", 107, 26, 12},
        {"￥", 243.2, 26, 10},
        {"1", 248.5, 26, 10},
        {"2", 253.8, 26, 10},
        {"3", 259.1, 26, 10},
        {"4", 264.4, 26, 10},
        {"5", 269.7, 26, 10},
        {"0", 275, 26, 10},
        {"货款", 102, 39, 10},
        {"2024", 14, 19, 10},
        {"03", 27, 19, 10},
        {"15", 35, 19, 10},
        {"上海某某贸易有限公司", 14, 27, 10},
        {"1234.50", 14, 35, 10},
        {"货款", 14, 43, 10},
    };
}

// The sample cheque moved left to fit A4, with its digit grid reaching X 208 (分) and 202.7 (角).
inline ChequeSnapshot chequeReachingX208()
{
    ChequeSnapshot cheque = sampleCheque();
    cheque.cell(PrintField::PayerBankName, 1) = QStringLiteral("150");
    cheque.cell(PrintField::DrawerAccount, 1) = QStringLiteral("150");
    cheque.cell(PrintField::AmountInFigures, 1) = QStringLiteral("153");
    return cheque;
}

} // namespace vozaroz::test
