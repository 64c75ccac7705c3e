#pragma once
#include <QCheckBox>
#include <QComboBox>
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

// Selects item `value` (a stored index) when it is one of the list's, else `def`.
inline void set_index(QComboBox *c, const QString &value, int def)
{
    bool ok = false;
    const int i = value.toInt(&ok);
    c->setCurrentIndex(ok && i >= 0 && i < c->count() ? i : def);
}

} // namespace live_controls
