#include "platform/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace widgets {

QString spoken(const QString &caption) { return QString(caption).remove(QLatin1Char('&')); }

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

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    return named(new QLabel(text, parent), name, text.isEmpty() ? name : text);
}

QLineEdit *edit(const QString &name, QWidget *parent, int max_length, const QString &accessible)
{
    auto *e = named(new QLineEdit(parent), name, accessible.isEmpty() ? name : accessible);
    if (max_length > 0)
        e->setMaxLength(max_length);
    return e;
}

} // namespace widgets
