#pragma once
#include "platform/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QString>

// Pieces the live windows share on top of the control builders.
namespace live_controls {

// A list with its caption beside it, placed in `grid` at (row, column) and (row, column + 1).
inline QComboBox *labelled_list(const QString &label, const QString &name, const QStringList &items,
                                QGridLayout *grid, int row, int column, QWidget *parent)
{
    auto *l = new QLabel(label, parent);
    QComboBox *c = widgets::combo(name, parent, label);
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
