#pragma once

// The record the journal benches write: cheque n of a journal, with its own payee (one of 997),
// amount and job, its bank one of the banks in turn.
#include "config/LayoutStore.h"
#include "journal/JournalStore.h"

namespace vozaroz::bench {

inline JournalRecord SampleJournalRecord(int n)
{
    JournalRecord r;
    r.setPrintedAt(QDateTime::currentDateTime());
    r.bankIndex = n % BankCount();
    r.bankName = BankNames().value(r.bankIndex);
    r.chequeTypeName = ChequeTypeNames().value(0);
    r.issueDate = {QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("5")};
    r.issueDateCapital = QStringLiteral("贰零贰陆年壹拾贰月零伍日");
    r.payee = QStringLiteral("北京收款人%1有限公司").arg(n % 997);
    r.amountFen = 100 + n * 37 % 10000000;
    r.amount = FenToText(r.amountFen);
    r.capitalAmount = QStringLiteral("壹仟贰佰叁拾肆元伍角整");
    r.purpose = QStringLiteral("货款");
    r.printerName = QStringLiteral("办公室激光");
    r.jobId = n;
    r.programVersion = QStringLiteral("2009.12.50");
    return r;
}

} // namespace vozaroz::bench
