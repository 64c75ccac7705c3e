#pragma once
#include <QList>
#include <QString>

class QWidget;

// The program's loaded windows, known by their names (objectName), in the
// order they were loaded. A window is loaded from register_form until it is
// unloaded or destroyed.
namespace forms {

void register_form(QWidget *window);
// Loaded windows, the first loaded first.
QList<QWidget *> loaded_forms();
// The most recently loaded window of that exact name, or nullptr.
QWidget *find_form(const QString &name);
bool is_loaded(const QString &name);
// Closes and unloads one window; false when it refused to close.
bool unload_form(QWidget *window);

} // namespace forms

// Closes and unloads every loaded window whose name equals the text exactly
// (letter case counts), the most recently loaded first. Nothing for an empty
// text; a window that refuses to close stays loaded and the walk goes on.
// Top-level windows that never registered are found by their name as well.
void unload_form_by_name(const QString &name);
