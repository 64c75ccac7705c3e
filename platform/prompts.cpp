/*
 * Builds tell and confirm on the subclass's ask. It also implements ScriptedPrompts, which answers
 * from its queues and records each box and file request together with the answer it gave.
 */
#include "platform/prompts.h"

namespace ui {

Answer first_button(Buttons b)
{
    switch (b) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    case Buttons::YesNoCancel:
    case Buttons::YesNo:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Retry;
    }
    // Reached only for a value outside the enum, which then answers like a plain OK box.
    return Answer::Ok;
}

void Prompts::tell(const QString &text, Icon icon, const QString &title)
{
    MessageRecord box;
    box.text = text;
    box.title = title;
    box.icon = icon;
    ask(box);
}

bool Prompts::confirm(const QString &text, Buttons buttons, Icon icon, const QString &title, Answer yes)
{
    MessageRecord box;
    box.text = text;
    box.title = title;
    box.buttons = buttons;
    box.icon = icon;
    return ask(box) == yes;
}

Answer ScriptedPrompts::ask(const MessageRecord &box)
{
    MessageRecord r = box;
    // An exhausted queue answers as if nobody pressed a button: YesNoCancel gives Yes,
    // AbortRetryIgnore gives Abort.
    r.answer = answers.isEmpty() ? first_button(box.buttons) : answers.takeFirst();
    shown.append(r);
    return r.answer;
}

QString ScriptedPrompts::choose(const FileRequest &request)
{
    FileRequest r = request;
    // An empty result is how a chooser reports cancel, so an empty queue cancels every further
    // request.
    r.result = file_answers.isEmpty() ? QString() : file_answers.takeFirst();
    file_requests.append(r);
    return r.result;
}

QStringList ScriptedPrompts::texts() const
{
    QStringList t;
    for (const auto &r : shown)
        t << r.text;
    return t;
}

} // namespace ui
