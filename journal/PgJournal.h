#pragma once

// The journal of printed cheques on a PostgreSQL server, through Qt SQL's QPSQL driver, for an
// office where several computers print into one register. The program creates and migrates the
// schema itself (table schema_version, the steps of JournalSchemaSteps) in one transaction under
// an advisory lock, so that computers starting a new version at once take turns. Every change of
// the table is notified (LISTEN/NOTIFY), and changeStamp() counts the notices.
//
// A server that does not answer within ServerAnswerSeconds is told as such by canRecord; the
// record of a cheque printed anyway is kept in a pending file in the program folder
// (PendingRecordsFileName()) and written when the server answers again, once: every record carries
// its uuid, and the table takes a uuid only once. A pending record whose cheque number another
// record of its account took meanwhile is written without the number (the number it was printed
// with goes into its additional information), and the user is told to check that cheque; one the
// server refuses for any other reason stays pending, and the user is told that too.

#include "journal/JournalServer.h"
#include "journal/SqlJournal.h"

#include <QObject>
#include <QSet>
#include <QSqlQuery>
#include <memory>

class QTimer;

namespace vozaroz {

inline constexpr int ServerAnswerSeconds = 3;
// The file in the program folder that keeps the records printed on this computer while the server
// did not answer: "ChequeJournal-pending-<computer>.json", one for each computer, so that computers
// sharing the program folder never write over each other's records.
QString PendingRecordsFileName();

class PgJournal final : public SqlJournal
{
    Q_DISABLE_COPY_MOVE(PgJournal)

public:
    // A journal on the server named by `url` (ParseJournalServer); the pending file lives in
    // `programFolder`. A URL that cannot be used makes a journal that refuses to open, saying why.
    // `clock` gives the time a record is voided.
    PgJournal(const QString &url, QString programFolder, const Clock &clock = SystemClock());
    ~PgJournal() override;

    QString location() const override { return m_address.shown; }
    // A server journal is always there to be opened.
    bool exists() const override { return true; }
    bool open(QString *error = nullptr) override;
    bool isOpen() const override { return m_open; }
    // A journal whose tables this database user may not write, or one a newer program migrated,
    // opens for reading only: every read works, every write fails, canRecord says why.
    bool isReadOnly() const override { return m_readOnly; }
    QString setAsidePath() const override { return {}; }
    qint64 rowsKept() const override { return 0; }

    // Whether the server answers within ServerAnswerSeconds and takes records; a server that
    // answers again gets the pending records first.
    bool canRecord(QString *why) override;
    bool keepForLater(JournalRecord &record, QString *error) override;
    qint64 pendingCount() const override;
    qint64 changeStamp() const override;
    void setNotice(Notice tell) override { m_notice = std::move(tell); }

    // Writes one record and sets its id. A record whose uuid the table holds already is not
    // written again: its id is that of the record there.
    bool append(JournalRecord &record, QString *error) override;
    bool voidRecord(qint64 id, const QString &reason, QString *error) override;
    bool setJobState(qint64 id, const QString &state, QString *error) override;

    bool setState(qint64 id, RecordState state, int jobId, const QString &words, QString *error) override;
    // Sets the book and notifies the other programs in the same statement.
    bool setChequeBook(const ChequeBook &book, QString *error) override;

    // Writes the pending records the server takes now and drops them from the pending file; the
    // number written. What the user must know of them goes to the notice (setNotice) at the end.
    qint64 sendPending();
    QString pendingPath() const;

protected:
    std::optional<QSqlQuery> query(const QString &sql, const QVariantList &binds = {}) const override;

private:
    bool connectServer(const QString &connection, QString *error) const;
    bool reconnect(QString *error) const;
    bool migrate(QString *error);
    // Runs a statement on the open connection; a connection the server dropped is made again
    // once and the statement run again. False with the server's words in *error.
    std::optional<QSqlQuery> run(const QString &sql, const QVariantList &binds, QString *error) const;
    // Why a record was not written: the server did not answer, another record of the account
    // holds its cheque number, or the server refused it otherwise.
    enum class Refusal
    {
        NoAnswer,
        NumberHeld,
        Other,
    };
    bool insert(JournalRecord &record, QString *error, Refusal *refusal = nullptr);
    // Writes a pending record whose number another record holds without the number; the notice
    // for the user, "" when it was not written (*refusal says why).
    QString insertWithoutNumber(JournalRecord record, Refusal *refusal, QString *error);
    // Runs a statement that changes the journal; false with JournalSaveFailure's text in *error.
    bool write(const QString &sql, const QVariantList &binds, QString *error);
    void close() const;

    JournalServerAddress m_address;
    QString m_unusable; // why the URL cannot be used; "" when it can
    QString m_folder;
    const Clock &m_clock;
    QString m_connection;
    mutable bool m_open = false;
    bool m_readOnly = false;
    QString m_readOnlyWhy; // why it is read-only, in words for the user
    mutable qint64 m_stamp = 0;
    std::unique_ptr<QObject> m_listener; // receives the server's notices
    std::unique_ptr<QTimer> m_retry;     // sends the pending records while there are any
    Notice m_notice;
    QSet<QString> m_toldRefused; // the uuids of pending records the server refused, told once
};

} // namespace vozaroz
