/*
 * Defines the journal's column table, which drives row loading, stored values, dialog text and
 * both CSV paths; also record states, cheque-number arithmetic and JournalStore's default methods.
 * MakeJournalRecord builds a record in the Sending state, JournalColumnValues turns it into values
 * to store, and each column's load reads it back. The CSV has two paths: JournalCsvRow formats a
 * loaded record, and AppendJournalCsvRow writes straight from raw stored values, which must give
 * the same bytes or return false. MakeJournalStore picks the server, shared-folder or local SQLite
 * store, and the base class answers filtered reads from records().
 */
#include "journal/JournalStore.h"

#include "cheque/ChequeAmount.h"
#include "cheque/ChequeSnapshot.h"
#include "config/LayoutStore.h"
#include "config/SafeFile.h"
#include "journal/ChequeJournal.h"
#include "journal/JournalColumns.h"
#include "journal/JournalSchema.h"
#include "journal/JournalServer.h"
#include "journal/PgJournal.h"
#include "journal/SharedFolderJournal.h"
#include "printing/PrintEngine.h"
#include "printing/PrinterService.h"

#include <QDir>
#include <QRegularExpression>
#include <QSysInfo>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <pwd.h>
#include <unistd.h>

namespace vozaroz {

namespace {

// The local print time to the second. In this form the text sorts in time order, which the
// printed_local range tests of JournalWhereClause rely on.
constexpr const char *LocalFormat = "yyyy-MM-dd HH:mm:ss";

// The fast path reads only the exact 20-character form. Anything else goes through Qt's ISO
// parser, and text that still does not parse, such as the "" of a record never voided, gives an
// invalid QDateTime.
QDateTime fromUtcText(const QString &text)
{
    // The stored form "2026-12-31T09:00:00Z" read by hand: the general parser costs more than the
    // rest of a row when thousands are read for an export.
    if (text.size() == 20 && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' && text[13] == u':' &&
        text[16] == u':' && text[19] == u'Z') {
        const auto number = [&text](int at, int length) { return QStringView(text).mid(at, length).toInt(); };
        const QDate day(number(0, 4), number(5, 2), number(8, 2));
        const QTime time(number(11, 2), number(14, 2), number(17, 2));
        if (day.isValid() && time.isValid())
            return QDateTime(day, time, Qt::UTC);
    }
    QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    return moment.isValid() ? moment.toUTC() : QDateTime();
}

// A spreadsheet takes a cell that begins with one of these for a formula ("=HYPERLINK(…)",
// "@SUM(…)", "-2+3+cmd|…").
bool startsLikeFormula(QByteArrayView text)
{
    // Looks the first byte up among the six characters of the literal: '=', '+', '-', '@', tab and
    // carriage return. Empty text never counts.
    return !text.isEmpty() && std::memchr("=+-@\t\r", text.front(), 6) != nullptr;
}

// A number as the journal writes one: "-1.5", "1234.50", "4711" (and, as a pattern's "$" takes it,
// with one line end after it).
bool isPlainNumber(QByteArrayView text)
{
    // "-1.5", "4711" and "12.30\n" pass; "1.", ".5", "-" and "1e5" fail.
    if (text.endsWith('\n'))
        text.chop(1);
    qsizetype at = text.startsWith('-') ? 1 : 0;
    const auto digits = [&text, &at] {
        const qsizetype from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at > from;
    };
    if (!digits())
        return false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        if (!digits())
            return false;
    }
    return at == text.size();
}

// Writes a text at `to`; returns its end.
char *writeText(char *to, QByteArrayView text)
{
    // The guard keeps memcpy from being called with an empty view's data pointer.
    if (!text.isEmpty())
        std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

// One CSV field of UTF-8 text, written at `to` (room for 2 * size + 3 bytes); returns its end. A
// text that a spreadsheet would run as a formula gets a leading "'", so that it opens as the text it
// is; a number (an amount, an offset) stays a number. Only ASCII decides, so the rules are the same
// for the text's UTF-16 form.
char *writeCsvField(char *to, QByteArrayView value)
{
    // A number stays as it is, so "-5.00" is written as-is, while "-2+3" becomes "'-2+3". A
    // leading space needs quotes only when no guard is written, because the "'" then comes first.
    // The worst case fits the room given: every byte a doubled quote (2n), two enclosing quotes
    // and the guard, 2n + 3.
    const bool guard = startsLikeFormula(value) && !isPlainNumber(value);
    bool quote = (!guard && value.startsWith(' ')) || value.endsWith(' ');
    for (const char c : value) {
        if (c == ',' || c == '"' || c == '\n' || c == '\r') {
            quote = true;
            break;
        }
    }
    if (quote)
        *to++ = '"';
    if (guard)
        *to++ = '\'';
    if (!quote)
        return writeText(to, value);
    for (const char c : value) {
        *to++ = c;
        if (c == '"')
            *to++ = '"';
    }
    *to++ = '"';
    return to;
}

// Grows the array by the worst case first, then shrinks it back to the bytes actually written.
void appendCsvField(QByteArray &out, QByteArrayView value)
{
    const qsizetype at = out.size();
    out.resize(at + 2 * value.size() + 3);
    out.resize(writeCsvField(out.data() + at, value) - out.constData());
}

// A text field of the record: the column's value, how it is read back, and its text.
#define JOURNAL_TEXT(member)                                                                                 \
    [](const JournalRecord &r) -> QVariant { return r.member; },                                             \
        [](JournalRecord &r, const QVariant &v) { r.member = v.toString(); }
#define JOURNAL_SHOW(member) [](const JournalRecord &r) -> QString { return r.member; }

const QList<JournalColumnInfo> &columns()
{
    using R = const JournalRecord &;
    using C = JournalColumn;
    // The order is the contract: entry i is the i-th selected column and the i-th stored value. id
    // must stay first, because JournalValueColumnNames and JournalColumnValues skip it with
    // mid(1). issue_month and issue_day must follow issue_year directly, because the IssueDate CSV
    // form reads the next two values.
    static const QList<JournalColumnInfo> list = {
        {"id", "INTEGER PRIMARY KEY AUTOINCREMENT", 1, [](R r) -> QVariant { return r.id; },
         [](JournalRecord &r, const QVariant &v) { r.id = v.toLongLong(); }, "编号",
         [](R r) { return QString::number(r.id); }, C::Id, "编号", [](R r) { return QString::number(r.id); },
         CsvForm::Id},
        {"printed_local", "TEXT NOT NULL", 1, JOURNAL_TEXT(printedLocal), "打印时间",
         JOURNAL_SHOW(printedLocal), C::PrintedAt, "打印时间", JOURNAL_SHOW(printedLocal), CsvForm::Text},
        {"printed_utc", "TEXT NOT NULL", 1, [](R r) -> QVariant { return JournalUtcText(r.printedUtc); },
         [](JournalRecord &r, const QVariant &v) { r.printedUtc = fromUtcText(v.toString()); },
         "打印时间(UTC)", [](R r) { return JournalUtcText(r.printedUtc); }, std::nullopt, nullptr, nullptr,
         CsvForm::UtcTime},
        {"bank_index", "INTEGER NOT NULL", 1, [](R r) -> QVariant { return r.bankIndex; },
         [](JournalRecord &r, const QVariant &v) { r.bankIndex = v.toInt(); }, nullptr, nullptr, std::nullopt,
         nullptr, nullptr, CsvForm::Text},
        {"bank_name", "TEXT NOT NULL", 1, JOURNAL_TEXT(bankName), "银行", JOURNAL_SHOW(bankName), C::Bank,
         "银行", JOURNAL_SHOW(bankName), CsvForm::Text},
        {"cheque_type", "INTEGER NOT NULL", 1, [](R r) -> QVariant { return r.chequeType; },
         [](JournalRecord &r, const QVariant &v) { r.chequeType = v.toInt(); }, nullptr, nullptr,
         std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"cheque_type_name", "TEXT NOT NULL", 1, JOURNAL_TEXT(chequeTypeName), "支票类型",
         JOURNAL_SHOW(chequeTypeName), C::Type, "类型", JOURNAL_SHOW(chequeTypeName), CsvForm::Text},
        {"issue_year", "TEXT NOT NULL", 1, JOURNAL_TEXT(issueDate[0]), "出票日期", IssueDateText,
         C::IssueDate, "出票日期", IssueDateText, CsvForm::IssueDate},
        {"issue_month", "TEXT NOT NULL", 1, JOURNAL_TEXT(issueDate[1]), nullptr, nullptr, std::nullopt,
         nullptr, nullptr, CsvForm::Text},
        {"issue_day", "TEXT NOT NULL", 1, JOURNAL_TEXT(issueDate[2]), nullptr, nullptr, std::nullopt, nullptr,
         nullptr, CsvForm::Text},
        {"issue_date_capital", "TEXT NOT NULL", 1, JOURNAL_TEXT(issueDateCapital), "出票日期大写",
         JOURNAL_SHOW(issueDateCapital), std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"payee", "TEXT NOT NULL", 1, JOURNAL_TEXT(payee), "收款人", JOURNAL_SHOW(payee), C::Payee, "收款人",
         JOURNAL_SHOW(payee), CsvForm::Text},
        // The amount as printed is shown; the CSV has it as a plain number from the fen.
        {"amount", "TEXT NOT NULL", 1, JOURNAL_TEXT(amount), nullptr, nullptr, C::Amount, "金额",
         JOURNAL_SHOW(amount), CsvForm::Text},
        {"amount_fen", "INTEGER NOT NULL", 1, [](R r) -> QVariant { return r.amountFen; },
         [](JournalRecord &r, const QVariant &v) { r.amountFen = v.toLongLong(); }, "金额",
         [](R r) { return FenToText(r.amountFen); }, std::nullopt, nullptr, nullptr, CsvForm::Fen},
        {"capital_amount", "TEXT NOT NULL", 1, JOURNAL_TEXT(capitalAmount), "金额大写",
         JOURNAL_SHOW(capitalAmount), std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"purpose", "TEXT NOT NULL", 1, JOURNAL_TEXT(purpose), "用途", JOURNAL_SHOW(purpose), C::Purpose,
         "用途", JOURNAL_SHOW(purpose), CsvForm::Text},
        {"additional_info", "TEXT NOT NULL", 1, JOURNAL_TEXT(additionalInfo), "附加信息",
         JOURNAL_SHOW(additionalInfo), std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"printer_name", "TEXT NOT NULL", 1, JOURNAL_TEXT(printerName), "打印机", JOURNAL_SHOW(printerName),
         C::Printer, "打印机", JOURNAL_SHOW(printerName), CsvForm::Text},
        {"job_id", "INTEGER NOT NULL", 1, [](R r) -> QVariant { return r.jobId; },
         [](JournalRecord &r, const QVariant &v) { r.jobId = v.toInt(); }, "作业号",
         [](R r) { return QString::number(r.jobId); }, std::nullopt, nullptr, nullptr, CsvForm::Number},
        {"offset_right", "TEXT NOT NULL", 1, JOURNAL_TEXT(offsetRight), "右移", JOURNAL_SHOW(offsetRight),
         std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"offset_down", "TEXT NOT NULL", 1, JOURNAL_TEXT(offsetDown), "下移", JOURNAL_SHOW(offsetDown),
         std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"program_version", "TEXT NOT NULL", 1, JOURNAL_TEXT(programVersion), "程序版本",
         JOURNAL_SHOW(programVersion), std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"voided", "INTEGER NOT NULL DEFAULT 0", 1, [](R r) -> QVariant { return r.isVoid ? 1 : 0; },
         [](JournalRecord &r, const QVariant &v) { r.isVoid = v.toInt() != 0; }, "作废",
         [](R r) { return r.isVoid ? QStringLiteral("是") : QString(); }, C::Void, "作废",
         [](R r) { return r.isVoid ? QStringLiteral("作废：") + r.voidReason : QString(); },
         CsvForm::VoidFlag},
        {"void_reason", "TEXT NOT NULL DEFAULT ''", 1, JOURNAL_TEXT(voidReason), "作废原因",
         JOURNAL_SHOW(voidReason), std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"voided_utc", "TEXT NOT NULL DEFAULT ''", 1,
         [](R r) -> QVariant { return JournalUtcText(r.voidedUtc); },
         [](JournalRecord &r, const QVariant &v) { r.voidedUtc = fromUtcText(v.toString()); },
         "作废时间(UTC)", [](R r) { return JournalUtcText(r.voidedUtc); }, std::nullopt, nullptr, nullptr,
         CsvForm::UtcTime},
        {"job_state", "TEXT NOT NULL DEFAULT ''", 2, JOURNAL_TEXT(jobState), "作业状态",
         JOURNAL_SHOW(jobState), std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"uuid", "TEXT NOT NULL DEFAULT ''", 3, JOURNAL_TEXT(uuid), nullptr, nullptr, std::nullopt, nullptr,
         nullptr, CsvForm::Text},
        // A record of an older journal was written after its job was accepted: printed.
        {"state", "TEXT NOT NULL DEFAULT 'printed'", 4,
         [](R r) -> QVariant { return RecordStateCode(r.state); },
         [](JournalRecord &r, const QVariant &v) { r.state = RecordStateFromCode(v.toString()); }, "状态",
         [](R r) { return RecordStateText(r.state); }, C::State, "状态",
         [](R r) { return RecordStateText(r.state); }, CsvForm::State},
        {"cheque_no", "TEXT NOT NULL DEFAULT ''", 4, JOURNAL_TEXT(chequeNumber), "支票号码",
         JOURNAL_SHOW(chequeNumber), C::ChequeNumber, "支票号码", JOURNAL_SHOW(chequeNumber), CsvForm::Text},
        {"reprint_of", "INTEGER NOT NULL DEFAULT 0", 4, [](R r) -> QVariant { return r.reprintOf; },
         [](JournalRecord &r, const QVariant &v) { r.reprintOf = v.toLongLong(); }, "重打自",
         [](R r) { return r.reprintOf > 0 ? QString::number(r.reprintOf) : QString(); }, C::ReprintOf,
         "重打自", [](R r) { return r.reprintOf > 0 ? QString::number(r.reprintOf) : QString(); },
         CsvForm::ReprintOf},
        {"payer_bank", "TEXT NOT NULL DEFAULT ''", 4, JOURNAL_TEXT(payerBank), "付款行名称",
         JOURNAL_SHOW(payerBank), std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"payer_account", "TEXT NOT NULL DEFAULT ''", 4, JOURNAL_TEXT(payerAccount), "出票人账号",
         JOURNAL_SHOW(payerAccount), std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"user_name", "TEXT NOT NULL DEFAULT ''", 4, JOURNAL_TEXT(userName), "用户", JOURNAL_SHOW(userName),
         std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"host_name", "TEXT NOT NULL DEFAULT ''", 4, JOURNAL_TEXT(hostName), "计算机", JOURNAL_SHOW(hostName),
         std::nullopt, nullptr, nullptr, CsvForm::Text},
        {"capital_form", "TEXT NOT NULL DEFAULT ''", 4, JOURNAL_TEXT(capitalForm), "大写形式",
         [](R r) {
             // "standard" and "" get their own texts, and any other stored code shows as the
             // customary form, like CapitalFormFromCode.
             return r.capitalForm == QLatin1String("standard") ? QStringLiteral("规范大写")
                    : r.capitalForm.isEmpty()                  ? QString()
                                                               : QStringLiteral("习惯大写");
         },
         std::nullopt, nullptr, nullptr, CsvForm::CapitalForm},
    };
    return list;
}

#undef JOURNAL_TEXT
#undef JOURNAL_SHOW

} // namespace

const QList<JournalColumnInfo> &JournalColumns()
{
    return columns();
}

// Leaves out id, which the table assigns.
QStringList JournalValueColumnNames()
{
    QStringList names;
    for (const JournalColumnInfo &column : JournalColumns().mid(1))
        names << QString::fromLatin1(column.sqlName);
    return names;
}

// Values in the order of JournalValueColumnNames(), ready to bind to an INSERT of those columns.
QVariantList JournalColumnValues(const JournalRecord &record)
{
    QVariantList values;
    for (const JournalColumnInfo &column : JournalColumns().mid(1)) {
        QVariant value = column.stored(record);
        // A null QString binds as NULL; the columns hold "" for an empty text.
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            value = QStringLiteral("");
        values << value;
    }
    return values;
}

// One slot for each JournalColumn value, filled by the column that names it; a slot no column
// names stays empty.
QStringList JournalDialogHeader()
{
    QStringList header(static_cast<int>(JournalColumn::Count));
    for (const JournalColumnInfo &column : JournalColumns()) {
        if (column.shown)
            header[static_cast<int>(*column.shown)] = QString::fromUtf8(column.dialogHeader);
    }
    return header;
}

// The first column shown as `shown` gives the text, and "" when no column is.
QString JournalDialogText(const JournalRecord &record, JournalColumn shown)
{
    for (const JournalColumnInfo &column : JournalColumns()) {
        if (column.shown == shown)
            return column.dialogText(record);
    }
    return {};
}

// Drops the milliseconds, so both texts name the same second: 09:00:00.750 becomes 09:00:00 in
// local and UTC alike.
void JournalRecord::setPrintedAt(const QDateTime &moment)
{
    const QDateTime second = moment.addMSecs(-moment.time().msec());
    printedLocal = second.toLocalTime().toString(QString::fromLatin1(LocalFormat));
    printedUtc = second.toUTC();
}

// The record starts in the Sending state with a new uuid, and its id is left for the store to
// assign. An amount with no fen value stores 0. A bank or type index outside the name lists gives
// "" through QList::value.
JournalRecord MakeJournalRecord(const ChequeSnapshot &cheque, int bankIndex, int chequeType,
                                const QString &additionalInfo, const QString &printerName, int jobId,
                                const QString &programVersion, const QDateTime &now)
{
    JournalRecord r;
    r.setPrintedAt(now);
    r.state = RecordState::Sending;
    r.payerBank = cheque.payerBank;
    r.payerAccount = cheque.drawerAccount;
    r.userName = CurrentUserName();
    r.hostName = CurrentHostName();
    r.capitalForm = CapitalFormCode(cheque.capitalForm);
    r.bankIndex = bankIndex;
    r.bankName = BankNames().value(bankIndex);
    r.chequeType = chequeType;
    r.chequeTypeName = ChequeTypeNames().value(chequeType);
    r.issueDate = cheque.dateFigures;
    r.issueDateCapital = cheque.capitalYear + u'年' + cheque.capitalMonth + u'月' + cheque.capitalDay + u'日';
    r.payee = cheque.payee;
    r.amount = cheque.amount.text();
    r.amountFen = cheque.amount.fen().value_or(0);
    r.capitalAmount = cheque.capitalAmount;
    r.purpose = cheque.purpose;
    r.additionalInfo = additionalInfo;
    r.printerName = printerName;
    r.jobId = jobId;
    r.offsetRight = cheque.offsetRight;
    r.offsetDown = cheque.offsetDown;
    r.programVersion = programVersion;
    r.uuid = NewRecordUuid();
    return r;
}

namespace {

struct StateName
{
    RecordState state;
    const char *code;
    const char *text;
};

// The single table behind state codes and texts, used by RecordStateText, RecordStateCode,
// RecordStateFromCode and the CSV's State field.
constexpr StateName StateNames[] = {
    {RecordState::Sending, "sending", "正在发送"},       {RecordState::Printed, "printed", "已打印"},
    {RecordState::Failed, "failed", "打印失败"},         {RecordState::Cancelled, "cancelled", "已取消"},
    {RecordState::Unconfirmed, "unconfirmed", "未确认"}, {RecordState::Spoiled, "spoiled", "废票"},
};

} // namespace

QString RecordStateText(RecordState state)
{
    for (const StateName &name : StateNames) {
        if (name.state == state)
            return QString::fromUtf8(name.text);
    }
    return {};
}

QString RecordStateCode(RecordState state)
{
    for (const StateName &name : StateNames) {
        if (name.state == state)
            return QString::fromLatin1(name.code);
    }
    return {};
}

// An unknown or empty code reads as Printed, like the column's default for records of older
// journals.
RecordState RecordStateFromCode(const QString &code)
{
    for (const StateName &name : StateNames) {
        if (code == QLatin1String(name.code))
            return name.state;
    }
    return RecordState::Printed;
}

// Only Completed, Failed and Cancelled end a job. A job still Waiting, Held or Processing gives
// nullopt, and the record keeps its state.
std::optional<RecordState> FinalRecordState(const SpoolerJobState &job)
{
    switch (job.kind) {
    case SpoolerJobState::Completed:
        return RecordState::Printed;
    case SpoolerJobState::Failed:
        return RecordState::Failed;
    case SpoolerJobState::Cancelled:
        return RecordState::Cancelled;
    case SpoolerJobState::Waiting:
    case SpoolerJobState::Held:
    case SpoolerJobState::Processing:
        break;
    }
    return std::nullopt;
}

QString CapitalFormCode(CapitalForm form)
{
    return form == CapitalForm::Standard ? QStringLiteral("standard") : QStringLiteral("customary");
}

// Every code but "standard", including "", reads as Customary.
CapitalForm CapitalFormFromCode(const QString &code)
{
    return code == QLatin1String("standard") ? CapitalForm::Standard : CapitalForm::Customary;
}

// The name comes from the effective user's passwd entry; when there is none, the USER variable is
// used.
QString CurrentUserName()
{
    if (const struct passwd *entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QString CurrentHostName()
{
    return QSysInfo::machineHostName();
}

// Between 1 and 20 ASCII digits, with no sign or spaces.
bool IsChequeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
    return digits.match(text).hasMatch();
}

namespace {

// The numbers of a book as integers, with the book's width; false when they are not numbers.
bool bookRange(const ChequeBook &book, qulonglong *first, qulonglong *last)
{
    // At most 18 digits, so every number fits in qulonglong. A book whose first number is above
    // its last is refused.
    if (!IsChequeNumber(book.first) || !IsChequeNumber(book.last) || book.first.size() > 18 ||
        book.last.size() > 18)
        return false;
    *first = book.first.toULongLong();
    *last = book.last.toULongLong();
    return *first <= *last;
}

QString numberText(qulonglong number, const ChequeBook &book)
{
    // Zero-padded to the width of book.first: with first "000120", 150 is written "000150". A
    // number wider than that is written in full.
    return QStringLiteral("%1").arg(number, static_cast<int>(book.first.size()), 10, QChar(u'0'));
}

// The used numbers that fall within the book, as integers.
QList<qulonglong> usedInBook(const QStringList &used, qulonglong first, qulonglong last)
{
    // Numbers that are not numeric, longer than 18 digits, or outside the book are dropped;
    // duplicates stay, and the list is sorted ascending.
    QList<qulonglong> numbers;
    for (const QString &text : used) {
        if (!IsChequeNumber(text) || text.size() > 18)
            continue;
        const qulonglong n = text.toULongLong();
        if (n >= first && n <= last)
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

// Gives the number after the highest one used, not the first gap. For book 0001–0100 with 0001,
// 0002 and 0005 used, the result is "0006". A book whose last number is used, or an invalid book,
// gives "".
QString NextChequeNumber(const ChequeBook &book, const QStringList &used)
{
    qulonglong first = 0;
    qulonglong last = 0;
    if (!bookRange(book, &first, &last))
        return {};
    const QList<qulonglong> numbers = usedInBook(used, first, last);
    if (numbers.isEmpty())
        return numberText(first, book);
    return numbers.last() < last ? numberText(numbers.last() + 1, book) : QString();
}

// The book's numbers below the highest used one that no record holds. For book 1–10 with 3 and 5
// used, the gaps are 1, 2 and 4; numbers after 5 are not gaps. The list stops at 1000 entries.
QStringList ChequeNumberGaps(const ChequeBook &book, const QStringList &used)
{
    qulonglong first = 0;
    qulonglong last = 0;
    QStringList gaps;
    if (!bookRange(book, &first, &last))
        return gaps;
    const QList<qulonglong> numbers = usedInBook(used, first, last);
    qulonglong expected = first;
    for (const qulonglong n : numbers) {
        for (; expected < n && gaps.size() < 1000; ++expected)
            gaps << numberText(expected, book);
        expected = n + 1;
    }
    return gaps;
}

// The boxes as typed, so the result can be "2024-3-05".
QString IssueDateText(const JournalRecord &record)
{
    return record.issueDate[0] + u'-' + record.issueDate[1] + u'-' + record.issueDate[2];
}

// An invalid moment gives a null string, which the columns store as "".
QString JournalUtcText(const QDateTime &moment)
{
    return moment.isValid() ? moment.toUTC().toString(Qt::ISODate) : QString();
}

// The headers of the columns that have a csvHeader, in table order, so they match the fields
// JournalCsvRow and AppendJournalCsvRow write.
QStringList JournalCsvHeader()
{
    QStringList header;
    for (const JournalColumnInfo &column : JournalColumns()) {
        if (column.csvHeader)
            header << QString::fromUtf8(column.csvHeader);
    }
    return header;
}

namespace {

// The fields of a row with their separators and line end.
QByteArray csvLine(const QStringList &fields)
{
    // Each field goes through the guard and quoting rules, and the row ends with CRLF.
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        appendCsvField(line, fields[i].toUtf8());
    }
    return line + "\r\n";
}

// Whether a stored UTC time reads back as itself: "" (none), or the form the journal writes,
// "2026-12-31T09:00:00Z", with a valid day and time.
bool isStoredUtc(QByteArrayView text)
{
    // Checks the same exact form as fromUtcText's fast path, so a raw value copied to the CSV
    // reads back as the same time. Any other text makes the raw path return false.
    if (text.isEmpty())
        return true;
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return false;
    const auto number = [&text](int at, int length, int *value) {
        *value = 0;
        for (int i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            *value = *value * 10 + (text[i] - '0');
        }
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    return number(0, 4, &year) && number(5, 2, &month) && number(8, 2, &day) && number(11, 2, &hour) &&
           number(14, 2, &minute) && number(17, 2, &second) && QDate::isValid(year, month, day) &&
           QTime::isValid(hour, minute, second);
}

// Texts are copied unchanged into a UTF-8 file, so a value that is not valid UTF-8 makes the raw
// path return false.
bool isUtf8Text(const StoredValue &value)
{
    return value.kind == StoredValue::Text && value.text.isValidUtf8();
}

bool inIntRange(const StoredValue &value)
{
    return value.kind == StoredValue::Integer && value.integer >= std::numeric_limits<int>::min() &&
           value.integer <= std::numeric_limits<int>::max();
}

// A qint64 has at most 20 characters with its sign, which fits the 24 bytes given.
char *writeNumber(char *to, qint64 number)
{
    return std::to_chars(to, to + 24, number).ptr;
}

// Writes the field of a column from the row's stored values at `to`, as its csvText has it for the
// record read from them, and returns its end; nullptr when a value is not as the journal writes it.
char *writeStoredField(char *to, CsvForm form, const StoredValue *value)
{
    // Each case must give the same bytes that the column's csvText, passed through writeCsvField,
    // gives for the loaded record.
    switch (form) {
    case CsvForm::Text:
        return isUtf8Text(*value) ? writeCsvField(to, value->text) : nullptr;
    case CsvForm::Id:
        return value->kind == StoredValue::Integer ? writeNumber(to, value->integer) : nullptr;
    case CsvForm::Number:
        return inIntRange(*value) ? writeNumber(to, value->integer) : nullptr;
    case CsvForm::UtcTime:
        return isUtf8Text(*value) && isStoredUtc(value->text) ? writeText(to, value->text) : nullptr;
    // `value` points at issue_year and reads the two values after it. Up to 64 bytes stay on the
    // stack, and longer dates use the heap.
    case CsvForm::IssueDate: {
        if (!isUtf8Text(value[0]) || !isUtf8Text(value[1]) || !isUtf8Text(value[2]))
            return nullptr;
        QVarLengthArray<char, 64> joined;
        joined.append(value[0].text.data(), value[0].text.size());
        joined.append('-');
        joined.append(value[1].text.data(), value[1].text.size());
        joined.append('-');
        joined.append(value[2].text.data(), value[2].text.size());
        return writeCsvField(to, QByteArrayView(joined.constData(), joined.size()));
    }
    // -12345 is written "-123.45" and 5 is written "0.05". The minimum qint64 is refused, because
    // its magnitude does not fit in a qint64.
    case CsvForm::Fen: {
        if (value->kind != StoredValue::Integer || value->integer == std::numeric_limits<qint64>::min())
            return nullptr;
        const qint64 magnitude = value->integer < 0 ? -value->integer : value->integer;
        if (value->integer < 0)
            *to++ = '-';
        to = writeNumber(to, magnitude / 100);
        *to++ = '.';
        *to++ = char('0' + magnitude % 100 / 10);
        *to++ = char('0' + magnitude % 10);
        return to;
    }
    // Any value other than 0 is written as the void mark, and 0 writes nothing, like the column's
    // csvText.
    case CsvForm::VoidFlag:
        if (!inIntRange(*value))
            return nullptr;
        return value->integer != 0 ? writeText(to, "是") : to;
    case CsvForm::State: {
        if (!isUtf8Text(*value))
            return nullptr;
        const char *text = "已打印"; // an unknown code reads as printed
        for (const StateName &name : StateNames) {
            if (value->text == QByteArrayView(name.code))
                text = name.text;
        }
        return writeText(to, text);
    }
    // Only a positive id is written; 0 or a negative value leaves the field empty.
    case CsvForm::ReprintOf:
        if (value->kind != StoredValue::Integer)
            return nullptr;
        return value->integer > 0 ? writeNumber(to, value->integer) : to;
    case CsvForm::CapitalForm:
        if (!isUtf8Text(*value))
            return nullptr;
        if (value->text.isEmpty())
            return to;
        return writeText(to, value->text == QByteArrayView("standard") ? "规范大写" : "习惯大写");
    }
    return nullptr;
}

} // namespace

QByteArray JournalCsvStart()
{
    // The UTF-8 byte order mark comes before the header, so spreadsheets read the file as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + csvLine(JournalCsvHeader());
}

QByteArray JournalCsvRow(const JournalRecord &record)
{
    QStringList fields;
    for (const JournalColumnInfo &column : JournalColumns()) {
        if (column.csvHeader)
            fields << column.csvText(record);
    }
    return csvLine(fields);
}

// `row` holds one value for each column, in table order. If any field returns false, `out` goes
// back to its old size, so nothing of the row remains.
bool AppendJournalCsvRow(QByteArray &out, const StoredValue *row)
{
    const QList<JournalColumnInfo> &columns = JournalColumns();
    // Room for the longest the fields can be: every byte of a text doubled, its quotes, a guard,
    // the separator; a number, a state or a name in at most 40 bytes (the issue date takes the
    // texts of the next two columns too).
    qsizetype room = 2;
    // 40 bytes per column cover a number, a state or a capital-form text, and 2 * size covers a
    // doubled text. The 2 bytes the room starts with cover the CRLF.
    for (qsizetype i = 0; i < columns.size(); ++i)
        room += 2 * row[i].text.size() + 40;
    const qsizetype before = out.size();
    out.resize(before + room);
    char *const start = out.data() + before;
    char *to = start;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (!columns[i].csvHeader)
            continue;
        // The id is the first shown field and always writes at least one digit, so every later
        // field gets its comma.
        if (to != start)
            *to++ = ',';
        to = writeStoredField(to, columns[i].csvForm, row + i);
        if (!to) {
            out.resize(before);
            return false;
        }
    }
    *to++ = '\r';
    *to++ = '\n';
    out.resize(to - out.constData());
    return true;
}

// Builds the whole export in memory; exportCsv writes page by page instead.
QByteArray JournalCsv(const QList<JournalRecord> &records)
{
    QByteArray text = JournalCsvStart();
    for (const JournalRecord &r : records)
        text += JournalCsvRow(r);
    return text;
}

QString JournalSaveFailure(const QString &location, const QString &reason)
{
    return QStringLiteral("打印记录未能保存：%1\n%2").arg(QDir::toNativeSeparators(location), reason);
}

JournalStore::~JournalStore() = default;

// The base store cannot keep a record for later, so it never has pending records and its change
// stamp stays 0.
bool JournalStore::keepForLater(JournalRecord &, QString *)
{
    return false;
}

qint64 JournalStore::pendingCount() const
{
    return 0;
}

qint64 JournalStore::changeStamp() const
{
    return 0;
}

// The page comes newest first, so *lastId becomes its lowest id, which is the next call's
// beforeId. An empty page leaves *lastId as it is. This default never returns a negative count.
int JournalStore::appendCsvPage(const JournalFilter &filter, qint64 beforeId, int limit, QByteArray &out,
                                qint64 *lastId, QString *) const
{
    const QList<JournalRecord> rows = page(filter, beforeId, limit);
    for (const JournalRecord &r : rows)
        out += JournalCsvRow(r);
    if (!rows.isEmpty())
        *lastId = rows.last().id;
    return static_cast<int>(rows.size());
}

bool JournalStore::exportCsv(const JournalFilter &filter, const QString &fileName, QString *error,
                             const ExportProgress &progress) const
{
    constexpr int RowsAtATime = 2000;
    // The total is counted only when someone reports progress.
    const qint64 total = progress ? rowCount(filter) : 0;
    // A new file renamed onto the name: never written through a link, and a link, a FIFO, a device
    // or a folder by that name is refused. The header goes first, the rows page by page after it.
    QString failure;
    const auto writeRows = [&](int fd) {
        QByteArray chunk;
        qint64 done = 0;
        // `before` starts at 0, the newest record, and appendCsvPage moves it to each page's last
        // id.
        for (qint64 before = 0;;) {
            chunk.resize(0); // keeps its room for the next page
            const int rows = appendCsvPage(filter, before, RowsAtATime, chunk, &before, &failure);
            if (rows < 0)
                return false;
            if (!WriteAll(fd, chunk)) {
                failure = QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
            done += rows;
            if (progress && !progress(done, total))
                return false;
            // A page shorter than RowsAtATime ends the export. When the total is an exact
            // multiple, for example 4000, one more empty page is read. The data is synced before
            // ReplaceFileContent renames the file.
            if (rows < RowsAtATime)
                return ::fsync(fd) == 0 || (failure = QString::fromLocal8Bit(std::strerror(errno)), false);
        }
    };
    const Replaced outcome = ReplaceFileContent(fileName, JournalCsvStart(), writeRows, error);
    // When the file was not prepared and writeRows recorded a failure, the message names the file
    // and that failure. A stop from progress leaves `failure` empty, so `error` stays as
    // ReplaceFileContent set it.
    if (outcome == Replaced::NotPrepared && !failure.isEmpty() && error)
        *error = QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(fileName), failure);
    return outcome == Replaced::Done;
}

// Walks records() from its end, so its order is reversed: oldest first when records() is newest
// first, as JournalUnsettledSql gives.
QList<JournalRecord> JournalStore::unsettled() const
{
    QList<JournalRecord> open;
    const QList<JournalRecord> all = records();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->state == RecordState::Sending || it->state == RecordState::Unconfirmed)
            open << *it;
    }
    return open;
}

// The same rule as JournalUsedChequeNumbersSql: only failed and cancelled records release their
// number.
QStringList JournalStore::usedChequeNumbers(const QString &account) const
{
    QStringList used;
    for (const JournalRecord &r : records()) {
        if (r.payerAccount == account && !r.chequeNumber.isEmpty() && r.state != RecordState::Failed &&
            r.state != RecordState::Cancelled)
            used << r.chequeNumber;
    }
    return used;
}

// The base store keeps no cheque books; chequeBook always gives nullopt, and setChequeBook always
// fails with a message.
std::optional<ChequeBook> JournalStore::chequeBook(const QString &, int) const
{
    return std::nullopt;
}

bool JournalStore::setChequeBook(const ChequeBook &, QString *error)
{
    if (error)
        *error = QStringLiteral("这种打印记录不能登记支票簿");
    return false;
}

bool JournalStore::setAsideDamaged(QString *error)
{
    if (error)
        *error = QStringLiteral("打印记录无法改名保留");
    return false;
}

// This default loads every matching record only to count them.
qint64 JournalStore::rowCount(const JournalFilter &filter) const
{
    return records(filter).size();
}

// A server name chooses PgJournal. Otherwise, a program folder that is not local gets
// SharedFolderJournal, and a local one gets ChequeJournal with its damage check deferred.
std::unique_ptr<JournalStore> MakeJournalStore(const QString &programFolder, const QString &server,
                                               const Clock &clock)
{
    if (!server.isEmpty())
        return std::make_unique<PgJournal>(server, programFolder, clock);
    if (KindOfFolder(programFolder) != FolderKind::Local)
        return std::make_unique<SharedFolderJournal>(JournalFilePath(programFolder), clock);
    auto journal = std::make_unique<ChequeJournal>(JournalFilePath(programFolder), clock);
    journal->setDamageCheckDeferred(true);
    return journal;
}

} // namespace vozaroz
