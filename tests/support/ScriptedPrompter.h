#pragma once

#include "config/Prompter.h"

#include <QList>
#include <QStringList>

namespace vozaroz::test {

// Records every message and input box and answers input boxes from a queue. An input box with
// no queued answer is answered with its pre-filled text, as a user pressing Enter would.
class ScriptedPrompter final : public Prompter
{
public:
    struct Message
    {
        QString text;
        QString title;
        MessageIcon icon;
    };
    struct Input
    {
        QString prompt;
        QString title;
        QString defaultText;
    };

    void showMessage(const QString &text, const QString &title, MessageIcon icon) override
    {
        messages.append({text, title, icon});
    }
    QString inputBox(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        inputs.append({prompt, title, defaultText});
        return answers.isEmpty() ? defaultText : answers.takeFirst();
    }
    // Answers from fileAnswers; with none queued, Cancel.
    QString saveFileName(const QString &title, const QString &suggested, const QString &filter) override
    {
        fileQuestions.append({title, suggested, filter});
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    QString openFileName(const QString &title, const QString &filter) override
    {
        fileQuestions.append({title, QString(), filter});
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }

    bool askYesNo(const QString &text, const QString &title, bool defaultYes) override
    {
        questions.append({text, title, defaultYes ? QStringLiteral("是") : QStringLiteral("否")});
        return yesNoAnswers.isEmpty() ? defaultYes : yesNoAnswers.takeFirst();
    }

    SaveAnswer askToSave(const QString &text, const QString &title) override
    {
        saveQuestions.append({text, title, MessageIcon::Warning});
        return saveAnswers.isEmpty() ? SaveAnswer::Cancel : saveAnswers.takeFirst();
    }

    QList<Message> messages;
    QList<Message> saveQuestions;  // asked by askToSave
    QList<SaveAnswer> saveAnswers; // queued answers; none left answers 取消
    QList<Input> inputs;
    QStringList answers;      // queued answers; "" stands for Cancel
    QList<Input> questions;   // yes/no questions; defaultText is the default button's caption
    QList<bool> yesNoAnswers; // queued answers; without one the default button is pressed
    struct FileQuestion
    {
        QString title;
        QString suggested;
        QString filter;
    };
    QList<FileQuestion> fileQuestions;
    QStringList fileAnswers; // queued paths for saveFileName and openFileName; "" stands for Cancel
};

} // namespace vozaroz::test
