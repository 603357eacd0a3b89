/*
 * Stands in for the desktop services, recording each message, question, file dialog and opened
 * address in public fields that a test reads afterwards. Questions and file dialogs take their
 * answers from queues that a test fills beforehand, one answer per call, in order. When a queue is
 * empty, a question gets "no" and a file dialog an empty name. The records only grow, so a test
 * clears them itself between steps.
 */
#pragma once

#include "platform/PlatformServices.h"

#include <QStringList>

#include <deque>
#include <vector>

// Records what the program asks of the desktop and answers file dialogs from a queue.
class TFakeServices : public TPlatformServices
{
public:
    struct TMessage
    {
        QString Text;
        QPoint TopLeft;
        // True only for messages from ShowMessageCentred, whose TopLeft is then a default point.
        bool Centred = false;
    };
    struct TQuestion
    {
        QString Text;
        QString Yes;
        QString No;
        QPoint TopLeft;
    };
    struct TDialogCall
    {
        bool Save = false;
        TFileDialogOptions Options;
    };

    std::vector<TMessage> Messages;
    std::vector<TDialogCall> DialogCalls;
    std::deque<QString> FileAnswers; // next file dialog answers; empty queue: cancelled
    std::vector<TQuestion> Questions;
    std::deque<bool> QuestionAnswers; // next answers to questions, true for "yes"; empty queue: "no"
    QStringList OpenedUrls;

    void ShowMessage(const QString& text, const QPoint& topLeft) override
    {
        Messages.push_back({text, topLeft, false});
    }
    void ShowMessageCentred(const QString& text) override { Messages.push_back({text, {}, true}); }
    bool AskQuestion(const QString& text, const QString& yes, const QString& no, const QPoint& topLeft) override
    {
        Questions.push_back({text, yes, no, topLeft});
        if (QuestionAnswers.empty())
            return false;
        const bool answer = QuestionAnswers.front();
        QuestionAnswers.pop_front();
        return answer;
    }
    QString GetOpenFileName(const TFileDialogOptions& options) override { return Answer(false, options); }
    QString GetSaveFileName(const TFileDialogOptions& options) override { return Answer(true, options); }
    void OpenUrl(const QString& address) override { OpenedUrls << address; }

    // Gives a null string when nothing was shown, so a test can check the latest report without
    // indexing.
    QString LastMessage() const { return Messages.empty() ? QString() : Messages.back().Text; }

private:
    // Shared by both file dialogs. The call is recorded before the queue is looked at, so a
    // cancelled dialog still appears in DialogCalls.
    QString Answer(bool save, const TFileDialogOptions& options)
    {
        DialogCalls.push_back({save, options});
        if (FileAnswers.empty())
            return {};
        QString answer = FileAnswers.front();
        FileAnswers.pop_front();
        return answer;
    }
};
