#pragma once
#include "core/entry_rules.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

// Small pieces shared by the editor's dialogs.
namespace dialog_parts {

// Drops the typed keys a box doesn't take; keys that type nothing and Esc
// (which closes the dialog) pass.
class TypedKeyFilter : public QObject
{
public:
    TypedKeyFilter(bool (*accept)(int), QObject *parent) : QObject(parent), m_accept(accept) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const int code = entry::key_code(k->key(), k->modifiers(), k->text());
        return code >= 0 && code != entry::kEsc && !m_accept(code);
    }

private:
    bool (*m_accept)(int);
};

} // namespace dialog_parts
