#pragma once
// The small builders every window uses for its controls: each sets the
// objectName (the control's name, which code and tests look it up by). Every
// control the keyboard reaches also gets an accessible name (what a screen
// reader says); labels and frames keep reading what they show unless given one.
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace widgets {

// A caption as a screen reader says it: without the '&' that marks its shortcut
// key and without the spaces around it.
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
QRadioButton *radio(const QString &name, const QString &caption, QWidget *parent = nullptr);
// A label. A screen reader reads its text as it stands (many labels show a
// value that changes), unless `accessible` gives it a fixed name.
QLabel *label(const QString &name, const QString &text, QWidget *parent = nullptr,
              const QString &accessible = QString());
// A line edit of at most `max_length` characters (0: no limit); the accessible
// name is `accessible`, or the name when none is given.
QLineEdit *edit(const QString &name, QWidget *parent = nullptr, int max_length = 0,
                const QString &accessible = QString());
// A drop-down list; the accessible name is `accessible`, or the name when none is given.
QComboBox *combo(const QString &name, QWidget *parent = nullptr, const QString &accessible = QString());
// A list; the accessible name is `accessible`, or the name when none is given.
QListWidget *list(const QString &name, QWidget *parent = nullptr, const QString &accessible = QString());
// A titled box around a group of controls; its accessible name is the title.
QGroupBox *group(const QString &name, const QString &title, QWidget *parent = nullptr);
// A frame that holds other controls or draws a picture; a fixed accessible
// name only when `accessible` gives one.
QFrame *frame(const QString &name, QWidget *parent = nullptr, const QString &accessible = QString());

// A drop-down list filled with the entries.
QComboBox *combo_of(const QString &name, const QString &accessible, const QStringList &entries);

// The text on the clipboard; empty when there is none.
QString clipboard_text();

// Shows the wait pointer until release() or the end of its life.
class BusyPointer
{
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
    void release();

private:
    bool m_on = true;
};

// Marks a window busy with one exchange for as long as it lives; a close asked
// for meanwhile waits for its end.
struct BusyFlag
{
    explicit BusyFlag(bool &b) : flag(b) { flag = true; }
    ~BusyFlag() { flag = false; }
    BusyFlag(const BusyFlag &) = delete;
    BusyFlag &operator=(const BusyFlag &) = delete;
    bool &flag;
};

} // namespace widgets
