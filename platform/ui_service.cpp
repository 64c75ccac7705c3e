/*
 * Sends every message box, file chooser and colour chooser through one Service object: the real Qt
 * dialogs by default, or whatever set_service installed. Helpers such as msgbox and open_file fill
 * a MessageRecord or FileRequest and call service() each time. ScriptedService installs itself on
 * construction and removes itself on destruction only while it is still current. DialogPrompts
 * passes the Prompts interface on to the same service over its parent window.
 */
#include "platform/ui_service.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace ui {

namespace {

class DialogService : public Service
{
public:
    Answer message(QWidget *parent, const MessageRecord &box) override
    {
        QMessageBox mb(parent);
        mb.setWindowTitle(box.title);
        QString shown = box.text;
        // Both CR LF and a lone CR become LF, so text with either line end shows its breaks.
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        mb.setText(shown);
        switch (box.icon) {
        case Icon::Critical: mb.setIcon(QMessageBox::Critical); break;
        case Icon::Question: mb.setIcon(QMessageBox::Question); break;
        case Icon::Exclamation: mb.setIcon(QMessageBox::Warning); break;
        case Icon::Information: mb.setIcon(QMessageBox::Information); break;
        case Icon::None: break;
        }
        QMessageBox::StandardButtons sb;
        switch (box.buttons) {
        case Buttons::Ok: sb = QMessageBox::Ok; break;
        case Buttons::OkCancel: sb = QMessageBox::Ok | QMessageBox::Cancel; break;
        case Buttons::AbortRetryIgnore: sb = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
        case Buttons::YesNoCancel: sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        case Buttons::YesNo: sb = QMessageBox::Yes | QMessageBox::No; break;
        case Buttons::RetryCancel: sb = QMessageBox::Retry | QMessageBox::Cancel; break;
        }
        mb.setStandardButtons(sb);
        // Each standard button maps to the Answer of the same name.
        switch (mb.exec()) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Cancel: return Answer::Cancel;
        case QMessageBox::Abort: return Answer::Abort;
        case QMessageBox::Retry: return Answer::Retry;
        case QMessageBox::Ignore: return Answer::Ignore;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: break;
        }
        // Closed with Esc or the title bar: the cancelling button.
        switch (box.buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::YesNo: return Answer::No;
        default: return Answer::Cancel;
        }
    }

    QColor choose_colour(QWidget *parent, const QColor &initial) override
    {
        return QColorDialog::getColor(initial, parent);
    }

    QString choose_file(QWidget *parent, const FileRequest &r) override
    {
        switch (r.kind) {
        case FileRequest::Open:
            return QFileDialog::getOpenFileName(parent, r.title, r.dir, qt_filter(r.filter));
        case FileRequest::Save:
            return QFileDialog::getSaveFileName(parent, r.title, r.dir, qt_filter(r.filter));
        case FileRequest::Folder:
            return QFileDialog::getExistingDirectory(parent, r.title, r.dir);
        }
        // Reached only for a kind outside the three cases; gives empty text, the same as a
        // cancelled chooser.
        return QString();
    }
};

Service *g_service = nullptr;

DialogService &dialogs()
{
    // Built on first use and kept for the life of the process, so service() can return it by
    // reference without an owner.
    static DialogService d;
    return d;
}

QString ask(QWidget *parent, FileRequest r)
{
    return service().choose_file(parent, r);
}

} // namespace

// Looked up on every call, so installing or removing a service takes effect from the next dialog.
Service &service() { return g_service ? *g_service : static_cast<Service &>(dialogs()); }

void set_service(Service *s) { g_service = s; }

QString program_title()
{
    const QString n = QCoreApplication::applicationName();
    // Falls back to a fixed title when the application has no name set.
    return n.isEmpty() ? QStringLiteral("ZEK396P") : n;
}

Answer msgbox(const QString &text, Buttons buttons, Icon icon, const QString &title, QWidget *parent)
{
    MessageRecord box;
    box.text = text;
    box.title = title.isEmpty() ? program_title() : title;
    box.buttons = buttons;
    box.icon = icon;
    return service().message(parent, box);
}

QString open_file(const QString &title, const QString &dir, const QString &filter, QWidget *parent)
{
    return ask(parent, FileRequest{FileRequest::Open, title, dir, filter, QString()});
}

QString save_file(const QString &title, const QString &dir, const QString &filter, QWidget *parent)
{
    return ask(parent, FileRequest{FileRequest::Save, title, dir, filter, QString()});
}

QString browse_folder(const QString &title, const QString &start, QWidget *parent)
{
    return ask(parent, FileRequest{FileRequest::Folder, title, start, QString(), QString()});
}

QString qt_filter(const QString &filter)
{
    // Text without '|' is taken to be in Qt's form already and is returned unchanged.
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in pairs, a description followed by its patterns, and an odd last part
    // without patterns is dropped. For example, "Text|*.txt;*.log|All|*.*" gives "Text (*.txt
    // *.log);;All (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts.at(i + 1);
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts.at(i) + QLatin1String(" (") + pattern + QLatin1Char(')');
    }
    return out.join(QLatin1String(";;"));
}

ScriptedService::ScriptedService() { set_service(this); }

ScriptedService::~ScriptedService()
{
    // Clears the service only while it is still this one, so a service installed later stays in
    // place.
    if (g_service == this)
        set_service(nullptr);
}

Answer ScriptedService::message(QWidget *, const MessageRecord &box) { return ask(box); }

QString ScriptedService::choose_file(QWidget *, const FileRequest &request) { return choose(request); }

QColor ScriptedService::choose_colour(QWidget *, const QColor &initial)
{
    colour_requests << initial;
    // Answers are taken from the front of the queue; an empty queue gives an invalid colour, the
    // cancel answer.
    return colour_answers.isEmpty() ? QColor() : colour_answers.takeFirst();
}

QColor choose_colour(const QColor &initial, QWidget *parent) { return service().choose_colour(parent, initial); }

Answer DialogPrompts::ask(const MessageRecord &box)
{
    // Goes through msgbox, so a box without a title gets program_title and the installed service
    // answers it.
    return msgbox(box.text, box.buttons, box.icon, box.title, m_parent);
}

// Uses the installed service, so a ScriptedService answers these choosers too.
QString DialogPrompts::choose(const FileRequest &request) { return service().choose_file(m_parent, request); }

Prompts &dialog_prompts()
{
    static DialogPrompts p;
    return p;
}

} // namespace ui
