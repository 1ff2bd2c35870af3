#include "support/JournalFixtures.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace vozaroz::test {

JournalRecord SampleRecord(const QString &payee, qint64 amountFen, const QString &printedLocal)
{
    JournalRecord r;
    // A text not in exactly this format gives an invalid QDateTime, which setPrintedAt then
    // receives.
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

bool AppendFiveCheques(JournalStore &journal)
{
    const struct
    {
        const char *payee;
        qint64 fen;
        const char *at;
    } rows[] = {{"甲公司", 10000, "2026-12-01 23:59:59"},
                {"乙公司", 25050, "2026-12-02 00:00:00"},
                {"甲公司", 9999, "2026-12-03 08:00:00"},
                {"丙甲", 100000, "2026-12-03 09:00:00"},
                {"乙公司", 1, "2026-12-31 17:00:00"}};
    for (const auto &row : rows) {
        JournalRecord r = SampleRecord(QString::fromUtf8(row.payee), row.fen, QString::fromLatin1(row.at));
        if (!journal.append(r, nullptr))
            return false;
    }
    // Reached only when all five appends succeeded; the void's result becomes the function's
    // result.
    return journal.voidRecord(3, QStringLiteral("打错"), nullptr);
}

JournalFilter PayeeFilter(const QString &payee)
{
    JournalFilter filter;
    filter.payee = payee;
    return filter;
}

JournalFilter DayPayeeAmountFilter(const QDate &from, const QDate &to, const QString &payee, qint64 minFen,
                                   qint64 maxFen)
{
    JournalFilter filter;
    filter.from = from;
    filter.to = to;
    filter.payee = payee;
    // A negative bound leaves that limit unset, so -1 opens that end while 0 is a real bound.
    if (minFen >= 0)
        filter.minFen = minFen;
    if (maxFen >= 0)
        filter.maxFen = maxFen;
    return filter;
}

QString PragmaOf(const QString &path, const QString &name)
{
    const QString connection = QStringLiteral("pragma-probe");
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            value = q.exec(QStringLiteral("PRAGMA ") + name) && q.next() ? q.value(0).toString() : QString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return value;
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
            // Inside quotes a doubled quote adds one quote and skips the second; e.g. "a""b" gives
            // a"b.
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
    // Keeps a last row without a closing CRLF; after a final CRLF field and row are empty, so no
    // empty row is added.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

} // namespace vozaroz::test
