#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The program's text files are 8-bit text in the windows-1252 character set,
// written with CR LF line ends and read with CR LF or LF.

QByteArray to_cp1252(const QString &text);
QString from_cp1252(const QByteArray &bytes);

// Writes the lines, each followed by CR LF, to a temporary file beside `path`
// and renames it over `path` only when every byte was written. On failure the
// old file stays as it was and false is returned.
bool write_text_lines(const QString &path, const QStringList &lines);
bool write_text_file(const QString &path, const QString &text);

// One file of write_text_lines_each: path and lines in, whether it was written out.
struct TextFileWrite
{
    QString path;
    QStringList lines;
    bool written = false;
    // When set, makes the lines on one of the writing threads, several at
    // once: it may only read what no one changes meanwhile. Its lines are let
    // go once written (`lines` stays empty), so that a large batch does not
    // hold every file's text at once.
    std::function<QStringList()> make_lines;
};
// Writes every file as write_text_lines does (each complete, synced and then
// renamed over its old copy), several at a time, so that their syncs to disk
// overlap instead of each waiting for the one before. All new copies are
// made before the first old one is replaced.
void write_text_lines_each(QList<TextFileWrite> &files);

// For scratch and working files that are rebuilt from the image: written in
// place, without the temporary file, the rename and the sync to disk that the
// files the user keeps get. False when not every byte was written.
bool write_scratch_lines(const QString &path, const QStringList &lines);
bool write_scratch_file(const QString &path, const QString &text);
bool write_scratch_bytes(const QString &path, const QByteArray &bytes);
// The largest file the program reads whole. Its own files and those it imports
// are far smaller (a system file is a few hundred kilobytes); a larger file is
// refused before any of it is read.
constexpr qint64 kMaxReadBytes = 64 * 1024 * 1024;
// `path` is a file larger than `limit` (a missing file is not).
bool too_large(const QString &path, qint64 limit = kMaxReadBytes);
// What the user is told about such a file: it names the file.
QString too_large_text(const QString &path);

// The lines of a text, as read_text_lines gives those of a file.
QStringList text_lines(const QString &text);
// Reads a whole file as lines; a last line without its end is kept, an empty
// last line after the final end is not. *ok is false when it can't be opened
// or is too large (too_large).
QStringList read_text_lines(const QString &path, bool *ok = nullptr);
