#include "printing/ParameterGuide.h"

#include "printing/CalibrationSheet.h"
#include "printing/PrintEngine.h"
#include "text/NumericText.h"

namespace vozaroz {

namespace {

// P1..P5 of each row in a typical layout (millimetres and points). The date rows keep the
// places of year, month and day in P1, P3 and P5.
const char *const SampleGrid[FieldCount][ParamCount] = {
    {"112", "10", "140", "12", "158"}, // 大写日期
    {"200", "10", "", "10", "1"},      // 付款行名称
    {"100", "19", "", "10", "1"},      // 收款人
    {"200", "19", "", "10", "1"},      // 出票人账号
    {"112", "28", "", "12", "1"},      // 大写金额
    {"190", "27", "4.5", "12", "1"},   // 小写金额
    {"100", "38", "", "10", "1"},      // 用途
    {"", "", "", "", ""},              // 附加信息: never printed
    {"14", "22", "27", "9", "37"},     // 存根出票日期
    {"14", "30", "", "9", "1"},        // 存根收款人
    {"14", "38", "", "9", "1"},        // 存根金额
    {"14", "46", "", "9", "1"},        // 存根用途
};

bool rowHasPlace(const ChequeSnapshot &cheque, int row)
{
    return NumericValue(cheque.grid[row][0]) != 0 || NumericValue(cheque.grid[row][1]) != 0;
}

} // namespace

ChequeSnapshot WithSamplePlaces(const ChequeSnapshot &cheque, QList<PrintField> *sampled)
{
    ChequeSnapshot placed = cheque;
    for (int r = 0; r < FieldCount; ++r) {
        if (r == static_cast<int>(PrintField::AdditionalInfo) || rowHasPlace(cheque, r))
            continue;
        for (int k = 0; k < ParamCount; ++k) {
            // The content cell (P3) of the payer bank and account rows holds their text, not a place.
            const bool keep =
                k == 2 && !cheque.grid[r][k].isEmpty() && QString::fromLatin1(SampleGrid[r][k]).isEmpty();
            if (!keep)
                placed.grid[r][k] = QString::fromLatin1(SampleGrid[r][k]);
        }
        if (sampled)
            sampled->append(static_cast<PrintField>(r));
    }
    return placed;
}

ChequeSnapshot CalibrationPlaces(const ChequeSnapshot &cheque)
{
    for (int r = 0; r < FieldCount; ++r) {
        if (r != static_cast<int>(PrintField::AdditionalInfo) && rowHasPlace(cheque, r))
            return cheque;
    }
    return WithSamplePlaces(cheque);
}

QString NoLayoutMessage(const QString &bank, const QString &chequeType)
{
    return QStringLiteral("%1的%2还没有版式，未打印。\n\n"
                          "设置版式：\n"
                          "1. 勾选“参数”，点“校准页”，在普通纸上打印校准页（还没有版式时各项在示例位置）；\n"
                          "2. 把校准页叠在一张支票上对着光，读出每一项应在的位置（毫米），按 F2 "
                          "可看参数表各行在支票上的位置；\n"
                          "3. 把位置填入参数表的“左边距”和“上距”；\n"
                          "4. 点“微调和参数保存”。")
        .arg(bank, chequeType);
}

QList<GuideMark> ParameterGuideMarks(const ChequeSnapshot &cheque)
{
    QList<PrintField> sampled;
    ChequeSnapshot shown = CalibrationCheque(WithSamplePlaces(cheque, &sampled));
    QList<GuideMark> marks;
    for (const PlacedField &field : ChequeFields(shown)) {
        if (!field.x || !field.y || field.row == PrintField::AdditionalInfo)
            continue;
        if (!marks.isEmpty() && marks.last().row == field.row) {
            marks.last().text += field.text; // the digits, the date's parts: one mark per row
            continue;
        }
        marks.append({field.row, *field.x, *field.y, sampled.contains(field.row), field.text});
    }
    return marks;
}

} // namespace vozaroz
