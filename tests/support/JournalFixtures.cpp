#include "support/JournalFixtures.h"

#include <QDateTime>

namespace vozaroz::test {

JournalRecord SampleRecord(const QString &payee, qint64 amountFen, const QString &printedLocal)
{
    JournalRecord r;
    r.setPrintedAt(QDateTime::fromString(printedLocal, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    r.bankIndex = 8;
    r.bankName = QStringLiteral("招商银行");
    r.chequeType = 1;
    r.chequeTypeName = QStringLiteral("转帐支票");
    r.issueDate = {QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("5")};
    r.issueDateCapital = QStringLiteral("贰零贰陆年壹拾贰月零伍日");
    r.payee = payee;
    r.amount = FenToText(amountFen);
    r.amountFen = amountFen;
    r.capitalAmount = QStringLiteral("人民币壹仟贰佰叁拾肆元伍角整");
    r.purpose = QStringLiteral("货款, \"十二月\"");
    r.additionalInfo = QStringLiteral("第一行\r\n第二行 ");
    r.printerName = QStringLiteral("办公室激光");
    r.jobId = 4711;
    r.offsetRight = QStringLiteral("-1.5");
    r.offsetDown = QStringLiteral("2");
    r.programVersion = QStringLiteral("2009.12.50");
    return r;
}

QList<QStringList> ParseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            row << field;
            field.clear();
            rows << row;
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

} // namespace vozaroz::test
