#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>

// Controls of the live windows, created with their name and an accessible
// name (the caption), so tests and screen readers find them.
namespace live_controls {

inline QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(text);
    return b;
}

inline QCheckBox *check(const QString &text, const QString &name, QWidget *parent)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setAccessibleName(text);
    return c;
}

// A list with its caption beside it, placed in `grid` at (row, column) and (row, column + 1).
inline QComboBox *labelled_list(const QString &label, const QString &name, const QStringList &items,
                                QGridLayout *grid, int row, int column, QWidget *parent)
{
    auto *l = new QLabel(label, parent);
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setAccessibleName(label);
    c->addItems(items);
    l->setBuddy(c);
    grid->addWidget(l, row, column);
    grid->addWidget(c, row, column + 1);
    return c;
}

// Selects item `value` (a stored index) when it is one of the list's, else `def`.
inline void set_index(QComboBox *c, const QString &value, int def)
{
    bool ok = false;
    const int i = value.toInt(&ok);
    c->setCurrentIndex(ok && i >= 0 && i < c->count() ? i : def);
}

} // namespace live_controls
