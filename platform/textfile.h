#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's text files are 8-bit text in the windows-1252 character set,
// written with CR LF line ends and read with CR LF or LF.

QByteArray to_cp1252(const QString &text);
QString from_cp1252(const QByteArray &bytes);

// Writes the lines, each followed by CR LF, to a temporary file beside `path`
// and renames it over `path` only when every byte was written. On failure the
// old file stays as it was and false is returned.
bool write_text_lines(const QString &path, const QStringList &lines);
bool write_text_file(const QString &path, const QString &text);

// For scratch and working files that are rebuilt from the image: written in
// place, without the temporary file, the rename and the sync to disk that the
// files the user keeps get. False when not every byte was written.
bool write_scratch_lines(const QString &path, const QStringList &lines);
bool write_scratch_file(const QString &path, const QString &text);
bool write_scratch_bytes(const QString &path, const QByteArray &bytes);

// Reads a whole file as lines; a last line without its end is kept, an empty
// last line after the final end is not. *ok is false when it can't be opened.
QStringList read_text_lines(const QString &path, bool *ok = nullptr);
