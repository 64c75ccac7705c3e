/*
 * Keeps one process-wide list of guarded pointers to registered windows, in the order they were
 * registered. A destroyed window's pointer turns null and is pruned before each insert or read.
 * Lookups by objectName walk that list newest first. Unloading closes the window and any MDI frame
 * around it, drops it from the list and schedules its deletion.
 */
#include "platform/window_registry.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace forms {

namespace {
QList<QPointer<QWidget>> &registry()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

void prune()
{
    registry().removeIf([](const QPointer<QWidget> &p) { return p.isNull(); });
}
} // namespace

void register_form(QWidget *window)
{
    if (!window)
        return;
    prune();
    // A window already in the list keeps its first place; registering it again changes nothing.
    for (const auto &p : registry())
        if (p == window)
            return;
    registry().append(window);
}

QList<QWidget *> loaded_forms()
{
    prune();
    QList<QWidget *> out;
    for (const auto &p : registry())
        out.append(p.data());
    return out;
}

QWidget *find_form(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    const QList<QWidget *> all = loaded_forms();
    // Walking backwards makes the latest of several same-named windows win.
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if ((*it)->objectName() == name)
            return *it;
    return nullptr;
}

bool is_loaded(const QString &name) { return find_form(name) != nullptr; }

bool unload_form(QWidget *window)
{
    if (!window)
        return true;
    QWidget *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    if (!window->close())
        return false;
    if (frame)
        frame->close();
    registry().removeAll(QPointer<QWidget>(window));
    window->hide();
    // Later, so that a window may unload itself from one of its own handlers.
    window->deleteLater();
    return true;
}

} // namespace forms

void unload_form_by_name(const QString &name)
{
    if (name.isEmpty())
        return;
    const QList<QWidget *> all = forms::loaded_forms();
    // Guarded pointers, so a target destroyed while earlier ones close is skipped below.
    QList<QPointer<QWidget>> targets;
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if ((*it)->objectName() == name)
            targets.append(*it);
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == name && !all.contains(top))
            targets.append(top);
    for (const auto &w : targets)
        if (w)
            forms::unload_form(w);
}
