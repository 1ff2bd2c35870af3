#pragma once

// The journal's columns, one list: each field of a record with its column in the table (name,
// type, the schema version that added it), its column in the CSV and its column in the dialog.
// The table's CREATE, INSERT and SELECT, the CSV header and rows, and the dialog's header and
// cells all read this list; a new field is one more entry here (and a schema step: its `since`).

#include "journal/JournalStore.h"

#include <QByteArrayView>
#include <QList>
#include <QVariant>
#include <optional>

namespace vozaroz {

// How a column's CSV field follows from its stored value (see AppendJournalCsvRow).
enum class CsvForm
{
    Text,        // the text as it is
    Id,          // the record's id
    Number,      // a whole number the record holds as an int
    UtcTime,     // a UTC time as stored ("2026-12-31T09:00:00Z", or "")
    IssueDate,   // this column and the next two (year, month, day) joined by "-"
    Fen,         // an amount in fen as a number with two decimals
    VoidFlag,    // "是" for a void record, "" otherwise
    State,       // the state's text for its stored code
    ReprintOf,   // the record reprinted, "" for an original
    CapitalForm, // the capital form's name, "" when none was recorded
};

struct JournalColumnInfo
{
    const char *sqlName;                             // the table's column
    const char *sqlType;                             // its type and constraints in CREATE TABLE / ADD COLUMN
    int since;                                       // the schema version that added it
    QVariant (*stored)(const JournalRecord &);       // the value written to the column
    void (*load)(JournalRecord &, const QVariant &); // sets the field from the column's value
    const char *csvHeader;                           // nullptr when the CSV has no column for it
    QString (*csvText)(const JournalRecord &);
    std::optional<JournalColumn> shown; // the dialog's column for it, if any
    const char *dialogHeader;
    QString (*dialogText)(const JournalRecord &);
    CsvForm csvForm; // how the export writes csvText's field from the stored value alone
};

// Every column, the id first, in the order of the table, of the CSV and of JournalRecord.
const QList<JournalColumnInfo> &JournalColumns();

// The table's columns without the id, which the journal assigns.
QStringList JournalValueColumnNames();
// The values of a record for JournalValueColumnNames(), in that order ("" for an empty text).
QVariantList JournalColumnValues(const JournalRecord &record);

// One value of a row as the export reads it straight from the database: a whole number, UTF-8
// text, or anything else (NULL, a real, a blob).
struct StoredValue
{
    enum Kind
    {
        Other,
        Integer,
        Text,
    };
    Kind kind = Other;
    qint64 integer = 0;
    QByteArrayView text;
};

// Appends the row of JournalCsv (its line end included) of the record whose stored values are
// `row`, one for each of JournalColumns() in its order: the same bytes JournalCsvRow writes for the
// record read from them. False, with `out` as it was, when a value is not as the journal writes it
// (text that is not UTF-8, a time in another form, a number out of range): JournalCsvRow of the
// record then gives the row.
bool AppendJournalCsvRow(QByteArray &out, const StoredValue *row);

// The dialog's header, in the order of JournalColumn.
QStringList JournalDialogHeader();
// The text of a record's cell in the dialog's column `column`.
QString JournalDialogText(const JournalRecord &record, JournalColumn column);

} // namespace vozaroz
