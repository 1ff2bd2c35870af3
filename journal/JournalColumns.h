#pragma once

// The journal's columns, one list: each field of a record with its column in the table (name,
// type, the schema version that added it), its column in the CSV and its column in the dialog.
// The table's CREATE, INSERT and SELECT, the CSV header and rows, and the dialog's header and
// cells all read this list; a new field is one more entry here (and a schema step: its `since`).

#include "journal/JournalStore.h"

#include <QList>
#include <QVariant>
#include <optional>

namespace vozaroz {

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
};

// Every column, the id first, in the order of the table, of the CSV and of JournalRecord.
const QList<JournalColumnInfo> &JournalColumns();

// The table's columns without the id, which the journal assigns.
QStringList JournalValueColumnNames();
// The values of a record for JournalValueColumnNames(), in that order ("" for an empty text).
QVariantList JournalColumnValues(const JournalRecord &record);

// The dialog's header, in the order of JournalColumn.
QStringList JournalDialogHeader();
// The text of a record's cell in the dialog's column `column`.
QString JournalDialogText(const JournalRecord &record, JournalColumn column);

} // namespace vozaroz
