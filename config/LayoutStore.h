#pragma once

#include "cheque/PrintField.h"
#include "config/SettingsKeys.h"

#include <QString>
#include <QStringList>
#include <array>

namespace vozaroz {

class Prompter;

inline constexpr int ChequeTypeCount = 2;

// Captions of the bank and cheque-type option buttons, by index (the index the settings file
// stores). The bank names are the one list of banks: the form lays out a button for each name,
// the loader accepts a start-up default bank below their count, and a save writes the sections
// of the bank whose button was chosen.
const QStringList &BankNames();
int BankCount(); // BankNames().size()
const QStringList &ChequeTypeNames();

// For tests: while it lives, BankNames() gives `names` in place of the program's list, so that a
// test can show that the form, the loader and the save follow a longer list of banks.
class BankNamesOverride final
{
public:
    explicit BankNamesOverride(QStringList names);
    ~BankNamesOverride();
    BankNamesOverride(const BankNamesOverride &) = delete;
    BankNamesOverride &operator=(const BankNamesOverride &) = delete;

private:
    QStringList m_saved;
};

// The five parameters P1..P5 of one row, each the decoded text exactly as stored.
struct FieldLayout
{
    std::array<QString, ParamCount> p;
    bool operator==(const FieldLayout &) const = default;
};

struct LayoutProfile
{
    qint16 offsetRight = 0;
    qint16 offsetDown = 0;
    std::array<FieldLayout, FieldCount> rows;
    bool operator==(const LayoutProfile &) const = default;

    FieldLayout &row(PrintField f) { return rows[static_cast<int>(f)]; }
    const FieldLayout &row(PrintField f) const { return rows[static_cast<int>(f)]; }
};

// The current selection and the loaded layout: one instance for the whole run.
class LayoutStore final
{
public:
    LayoutStore(QString programFolder, Prompter &prompter);
    LayoutStore(const LayoutStore &) = delete;
    LayoutStore &operator=(const LayoutStore &) = delete;

    // Reads the layout of the current bank and type; while no selection was made yet it first
    // takes the start-up default. Creates an empty settings file when there is none. On a
    // failure the user is told ("描述:" + description, title "系统配置文件有错误"), values read
    // before it are kept, and the result is false. A failure told by the load before, with no
    // load succeeding since, is not told again (a start-up loads the first pair twice).
    bool LoadLayoutProfile();

    // Makes bank/type the current pair, whose layout the next load reads, and counts the choice
    // (the count stops at 32767 and never wraps back to 0). The start-up default is taken only
    // while no choice was counted.
    void select(int bank, int type);
    int bankIndex() const { return m_bank; }
    int chequeType() const { return m_type; }
    int selectionCount() const { return m_selectionCount; }

    // Whether a save may write the layout of bank/type: only when the last load of that pair
    // succeeded, so that the grid holds that pair's layout (or what the user typed over it).
    // Otherwise false, with the section and key that could not be read (or the reason) in *why.
    bool maySaveLayout(int bank, int type, QString *why) const;

    QString programFolder() const { return m_folder; }
    QString settingsPath() const;

    LayoutProfile profile;

private:
    bool readLayout(const QString &path);

    qint16 m_bank = 0;
    qint16 m_type = 0;
    qint16 m_selectionCount = 0;

    QString m_folder;
    Prompter &m_prompter;
    // The pair whose layout the last load read whole; -1 while none did.
    int m_loadedBank = -1;
    int m_loadedType = -1;
    // What the last failed load could not read.
    QString m_loadFailure;
    // The failure last told to the user; "" once a load succeeded.
    QString m_toldFailure;
};

} // namespace vozaroz
