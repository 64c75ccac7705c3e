#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Every message box and file or folder chooser of the program goes through
// one service, so that tests can answer them in advance and read them back.
namespace ui {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
// Values as the program's callers compare them.
enum class Answer { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRecord
{
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer answer = Answer::None;
};

struct FileRequest
{
    enum Kind { Open, Save, Folder } kind = Open;
    QString title;
    QString dir;
    QString filter;
    QString result;
};

class Service
{
public:
    virtual ~Service() = default;
    virtual Answer message(QWidget *parent, const MessageRecord &box) = 0;
    virtual QString choose_file(QWidget *parent, const FileRequest &request) = 0;
};

// The service in use: the real dialogs unless a test installed its own.
Service &service();
void set_service(Service *s); // nullptr puts the real dialogs back

// Title given to a message box without one of its own.
QString program_title();

Answer msgbox(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString &title = QString(), QWidget *parent = nullptr);
// The file chooser: empty text when the user cancels. `filter` in the
// program's "Description|*.ext|..." form or Qt's own form.
QString open_file(const QString &title, const QString &dir, const QString &filter, QWidget *parent = nullptr);
QString save_file(const QString &title, const QString &dir, const QString &filter, QWidget *parent = nullptr);
QString browse_folder(const QString &title, const QString &start = QString(), QWidget *parent = nullptr);

// Turns "Text files (*.txt)|*.txt|All|*.*" into Qt's ";;" filter form.
QString qt_filter(const QString &filter);

// A service for tests: answers from queues and keeps a record of every box.
class ScriptedService : public Service
{
public:
    ScriptedService();
    ~ScriptedService() override;

    QList<Answer> answers;       // answered in order; the box's first button when empty
    QStringList file_answers;    // chosen paths in order; cancel when empty
    QList<MessageRecord> shown;
    QList<FileRequest> file_requests;

    Answer message(QWidget *parent, const MessageRecord &box) override;
    QString choose_file(QWidget *parent, const FileRequest &request) override;

    QStringList texts() const;
    QString last_text() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); file_requests.clear(); }
};

} // namespace ui
