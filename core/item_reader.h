#pragma once
#include <QString>

// Reads the program's comma-separated text files item by item, the way the
// system, working and profile files are read: an item ends at a "," or at the
// end of a line, a double-quoted item may hold commas and loses its quotes,
// blanks around an unquoted item are dropped. Whole lines can be read in
// between. Line ends may be CR LF, LF or CR.
class ItemReader
{
public:
    explicit ItemReader(QString text = QString());
    // Reads a whole file (windows-1252); false when it can't be opened or is too large (too_large).
    bool open(const QString &path);

    bool at_end() const { return m_pos >= m_text.size(); }
    // The whole text read.
    const QString &text() const { return m_text; }
    // The next item; *ok false (and an empty text) when the text has ended.
    QString item(bool *ok = nullptr);
    // The rest of the current line, its end consumed.
    QString line(bool *ok = nullptr);

private:
    void skip_line_end();
    QString m_text;
    qsizetype m_pos = 0;
};
