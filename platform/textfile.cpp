/*
 * Converts text between QString and windows-1252 bytes, and writes and reads the program's
 * line-based files. Files the user keeps are written through QSaveFile, so the old copy is
 * replaced only after a complete write; scratch files are written in place with QFile.
 * write_text_lines_each first creates every QSaveFile, then fills them in parallel, then commits
 * them in a second parallel pass. Reading refuses files over the size limit, decodes windows-1252
 * and splits at LF, dropping a CR that comes before it.
 */
#include "platform/textfile.h"

#include "platform/parallel.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QByteArray to_cp1252(const QString &text)
{
    // Latin-1 first; then the few characters it does not hold are looked up.
    QByteArray out = text.toLatin1();
    const QChar *in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = in[i].unicode();
        // These ranges have the same byte in both character sets, so the byte toLatin1 produced is
        // kept.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            continue;
        char b = '?';
        // Any other unit is searched for in kHigh, where index k stands for byte 0x80 + k; a unit
        // that is not found becomes '?'. toLatin1 gives one byte per UTF-16 unit, so out[i] lines
        // up with in[i].
        for (int k = 0; k < 32; ++k) {
            if (kHigh[k] == u) {
                b = static_cast<char>(0x80 + k);
                break;
            }
        }
        out[i] = b;
    }
    return out;
}

QString from_cp1252(const QByteArray &bytes)
{
    QString out = QString::fromLatin1(bytes);
    QChar *d = out.data();
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t u = d[i].unicode();
        // fromLatin1 turns bytes 0x80..0x9F into U+0080..U+009F; each of these is replaced by its
        // table entry, so byte 0x85 reads kHigh[5].
        if (u >= 0x80 && u < 0xA0)
            d[i] = QChar(kHigh[u - 0x80]);
    }
    return out;
}

bool write_text_file(const QString &path, const QString &text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = to_cp1252(text);
    // A short write cancels the save, leaving the old file untouched; commit replaces the file
    // only when everything succeeded.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

namespace {

QString joined_lines(const QStringList &lines)
{
    // Each line plus two for CR LF, so the text is allocated once; an empty list gives empty text
    // and so an empty file.
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString &l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return text;
}

} // namespace

bool write_text_lines(const QString &path, const QStringList &lines)
{
    return write_text_file(path, joined_lines(lines));
}

void write_text_lines_each(QList<TextFileWrite> &files)
{
    const qsizetype n = files.size();
    if (n == 0)
        return;
    TextFileWrite *const jobs = files.data(); // detached here, before any worker starts
    // Every new copy is made and filled before any old one is replaced: a
    // filesystem may have to search past the entries a replace has just
    // freed before it can make the next file.
    std::vector<std::unique_ptr<QSaveFile>> out(n);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = std::make_unique<QSaveFile>(jobs[i].path);
    // First pass: each worker builds its own lines (from make_lines when set), encodes them and
    // writes them to its own QSaveFile. A failed open or short write cancels that file and records
    // false.
    each_in_parallel(n, [&](qsizetype i) {
        QSaveFile &f = *out[i];
        const QByteArray bytes = to_cp1252(joined_lines(jobs[i].make_lines ? jobs[i].make_lines() : jobs[i].lines));
        jobs[i].written = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        if (!jobs[i].written && f.isOpen())
            f.cancelWriting();
    });
    // Each synced to disk and renamed over its old copy.
    each_in_parallel(n, [&](qsizetype i) {
        // Only files written in full are committed, so a file that failed keeps its old copy.
        if (jobs[i].written)
            jobs[i].written = out[i]->commit();
    });
}

bool write_scratch_bytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Both a complete write and no error after close are needed, since close flushes buffered
    // data.
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok && f.error() == QFileDevice::NoError;
}

bool write_scratch_file(const QString &path, const QString &text) { return write_scratch_bytes(path, to_cp1252(text)); }

bool write_scratch_lines(const QString &path, const QStringList &lines)
{
    return write_scratch_file(path, joined_lines(lines));
}

bool too_large(const QString &path, qint64 limit)
{
    const QFileInfo info(path);
    // A directory or a missing path is never too large.
    return info.isFile() && info.size() > limit;
}

QString too_large_text(const QString &path)
{
    // The limit is given in whole megabytes: 64 with kMaxReadBytes.
    return QStringLiteral("The file is too large to be one this program reads (more than %1 MB); it was not read:\n%2")
        .arg(kMaxReadBytes / (1024 * 1024))
        .arg(path);
}

QStringList text_lines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) == QLatin1Char('\n')) {
            qsizetype end = i;
            // A single CR before the LF is dropped, so "a\r\nb\n" gives "a" and "b", and the final
            // LF adds no empty line.
            if (end > start && text.at(end - 1) == QLatin1Char('\r'))
                --end;
            lines.append(text.mid(start, end - start));
            start = i + 1;
        }
    }
    // Text after the last LF becomes a last line, and a CR at its end is chopped.
    if (start < n) {
        QString last = text.mid(start);
        if (last.endsWith(QLatin1Char('\r')))
            last.chop(1);
        lines.append(last);
    }
    return lines;
}

QStringList read_text_lines(const QString &path, bool *ok)
{
    QFile f(path);
    // An oversized file is refused before it is opened; *ok is written only when a pointer is
    // given.
    if (too_large(path) || !f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    return text_lines(from_cp1252(f.readAll()));
}
