#pragma once
#include "platform/prompts.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Every message box and file or folder chooser of the program goes through
// one service, so that tests can answer them in advance and read them back.
namespace ui {

class Service
{
public:
    virtual ~Service() = default;
    virtual Answer message(QWidget *parent, const MessageRecord &box) = 0;
    virtual QString choose_file(QWidget *parent, const FileRequest &request) = 0;
    // The colour chooser: an invalid colour when the user cancels.
    virtual QColor choose_colour(QWidget *parent, const QColor &initial) = 0;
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
// The colour chooser, starting at `initial`; an invalid colour when the user cancels.
QColor choose_colour(const QColor &initial, QWidget *parent = nullptr);

// Turns "Text files (*.txt)|*.txt|All|*.*" into Qt's ";;" filter form.
QString qt_filter(const QString &filter);

// The prompts a window passes to plain code: the service's message boxes and
// choosers, over `parent`.
class DialogPrompts : public Prompts
{
public:
    explicit DialogPrompts(QWidget *parent = nullptr) : m_parent(parent) {}
    Answer ask(const MessageRecord &box) override;
    QString choose(const FileRequest &request) override;

private:
    QWidget *m_parent;
};

// The dialogs without a parent window.
Prompts &dialog_prompts();

// A service for tests: answers from queues and keeps a record of every box
// (see ScriptedPrompts), installed for as long as it lives.
class ScriptedService : public Service, public ScriptedPrompts
{
public:
    ScriptedService();
    ~ScriptedService() override;

    Answer message(QWidget *parent, const MessageRecord &box) override;
    QString choose_file(QWidget *parent, const FileRequest &request) override;
    // Colours in order (an invalid one cancels); cancel when empty. Each
    // chooser's starting colour is kept in colour_requests.
    QList<QColor> colour_answers;
    QList<QColor> colour_requests;
    QColor choose_colour(QWidget *parent, const QColor &initial) override;
};

} // namespace ui
