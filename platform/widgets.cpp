/*
 * Builds the program's standard controls and gives each an object name; controls that the keyboard
 * reaches also get an accessible name through named(). Captions become spoken names by removing
 * '&' and the surrounding spaces. BusyPointer and clipboard_text work on application-wide state:
 * the override cursor stack and the system clipboard.
 */
#include "platform/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace widgets {

// For example, " &Save " gives "Save".
QString spoken(const QString &caption) { return QString(caption).remove(QLatin1Char('&')).trimmed(); }

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    return named(new QPushButton(caption, parent), name, spoken(caption));
}

QPushButton *dialog_button(const QString &name, const QString &caption, QWidget *parent)
{
    QPushButton *b = button(name, caption, parent);
    b->setAutoDefault(false);
    return b;
}

QCheckBox *check(const QString &name, const QString &caption, QWidget *parent)
{
    return named(new QCheckBox(caption, parent), name, spoken(caption));
}

QRadioButton *radio(const QString &name, const QString &caption, QWidget *parent)
{
    return named(new QRadioButton(caption, parent), name, spoken(caption));
}

QLabel *label(const QString &name, const QString &text, QWidget *parent, const QString &accessible)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    if (!accessible.isEmpty())
        l->setAccessibleName(accessible);
    return l;
}

QLineEdit *edit(const QString &name, QWidget *parent, int max_length, const QString &accessible)
{
    // Edits, combos and lists have no caption, so the object name serves as the accessible name
    // when none is given.
    auto *e = named(new QLineEdit(parent), name, accessible.isEmpty() ? name : accessible);
    // Zero or a negative length leaves the line edit's own default limit.
    if (max_length > 0)
        e->setMaxLength(max_length);
    return e;
}

QComboBox *combo(const QString &name, QWidget *parent, const QString &accessible)
{
    return named(new QComboBox(parent), name, accessible.isEmpty() ? name : accessible);
}

QListWidget *list(const QString &name, QWidget *parent, const QString &accessible)
{
    return named(new QListWidget(parent), name, accessible.isEmpty() ? name : accessible);
}

QGroupBox *group(const QString &name, const QString &title, QWidget *parent)
{
    return named(new QGroupBox(title, parent), name, spoken(title));
}

QFrame *frame(const QString &name, QWidget *parent, const QString &accessible)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    if (!accessible.isEmpty())
        f->setAccessibleName(accessible);
    return f;
}

QComboBox *combo_of(const QString &name, const QString &accessible, const QStringList &entries)
{
    // Created without a parent, so the caller must place it in a layout or give it one.
    QComboBox *c = combo(name, nullptr, accessible);
    c->addItems(entries);
    return c;
}

QString clipboard_text()
{
    const QClipboard *c = QGuiApplication::clipboard();
    // A null clipboard gives empty text.
    return c ? c->text() : QString();
}

BusyPointer::BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyPointer::~BusyPointer() { release(); }
// The constructor pushes one override cursor, and release pops it at most once, so calling release
// before destruction does not restore a cursor twice.
void BusyPointer::release()
{
    if (m_on)
        QApplication::restoreOverrideCursor();
    m_on = false;
}

} // namespace widgets
