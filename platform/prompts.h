#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What plain code may ask of the person at the screen: a message with buttons
// and a file to choose. Engines never open a dialog themselves; the window that
// calls them passes a Prompts (the dialogs, ui::dialog_prompts()), and tests
// pass a ScriptedPrompts.
namespace ui {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
// Values as the program's callers compare them.
enum class Answer { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRecord
{
    QString text;
    QString title; // empty: the program's title
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer answer = Answer::None;
};

struct FileRequest
{
    enum Kind { Open, Save, Folder } kind = Open;
    QString title;
    QString dir;
    QString filter; // "Description|*.ext|..." or Qt's own form
    QString result;
};

// The button a box answers with when nobody presses one: its first button.
Answer first_button(Buttons b);

class Prompts
{
public:
    virtual ~Prompts() = default;
    virtual Answer ask(const MessageRecord &box) = 0;
    // The chosen path; empty when the user cancels.
    virtual QString choose(const FileRequest &request) = 0;

    // A notice with an OK button.
    void tell(const QString &text, Icon icon = Icon::None, const QString &title = QString());
    // A question: true when the answer is `yes`.
    bool confirm(const QString &text, Buttons buttons, Icon icon, const QString &title = QString(),
                 Answer yes = Answer::Yes);
};

// Answers from queues and keeps a record of every box and chooser.
class ScriptedPrompts : public Prompts
{
public:
    QList<Answer> answers;       // answered in order; the box's first button when empty
    QStringList file_answers;    // chosen paths in order; cancel when empty
    QList<MessageRecord> shown;
    QList<FileRequest> file_requests;

    Answer ask(const MessageRecord &box) override;
    QString choose(const FileRequest &request) override;

    QStringList texts() const;
    QString last_text() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); file_requests.clear(); }
};

} // namespace ui
