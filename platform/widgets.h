#pragma once
// The small builders every window uses for its controls: each sets the
// objectName (the control's name, which code and tests look it up by) and
// an accessible name (what a screen reader says), so no control misses them.
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace widgets {

// A caption as a screen reader says it: without the '&' that marks its shortcut key.
QString spoken(const QString &caption);

// Sets both names; the widget back.
template <class W>
W *named(W *w, const QString &name, const QString &accessible)
{
    w->setObjectName(name);
    w->setAccessibleName(accessible);
    return w;
}

// A push button; its accessible name is the caption.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent = nullptr);
// The same, but Enter presses it only while it has the focus (it never becomes
// the dialog's default button).
QPushButton *dialog_button(const QString &name, const QString &caption, QWidget *parent = nullptr);
QCheckBox *check(const QString &name, const QString &caption, QWidget *parent = nullptr);
// A label; its accessible name is its text, or its name while it has no text.
QLabel *label(const QString &name, const QString &text, QWidget *parent = nullptr);
// A line edit of at most `max_length` characters (0: no limit); the accessible
// name is `accessible`, or the name when none is given.
QLineEdit *edit(const QString &name, QWidget *parent = nullptr, int max_length = 0,
                const QString &accessible = QString());

} // namespace widgets
