#pragma once
#include <QString>
#include <QStringList>

// The hidden list of known channel names behind name auto-completion and the
// name history file. Kept in alphabetical order with letter case ignored; an
// entry equal to another but for case is inserted after it.
class NameList
{
public:
    // Inserts the text unchanged at its sorted place: no trimming, doubles
    // allowed (the history file is loaded this way).
    void add_item(const QString &text);
    // Trims the name and adds it when no entry, trimmed, equals it exactly
    // (letter case counts). True when it was added.
    bool add_autocomplete(const QString &name);

    const QStringList &names() const { return m_names; }
    int size() const { return static_cast<int>(m_names.size()); }
    void clear() { m_names.clear(); }

private:
    QStringList m_names;
};
