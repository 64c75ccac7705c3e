/*
 * Builds and keeps the hit log. log_record and sub_record turn a live hit into a comma record of
 * ten cells. HitHistory holds such records in a fixed array of kRows rows, newest at row 1, and
 * moves them to and from loggrid.ini and a CSV export. gethitcount and gethitcountfa find a "LOG"
 * row and the count it would get next, with its row, so a caller can update that row and move it
 * to the top. EventLog appends CP1252 lines to a log file, and the emergency part keeps talkgroup
 * and frequency lists in ini files and turns a matching hit into a pair of "VOL" commands through
 * Watch.
 */
#include "scanner_link/hit_history.h"

#include "core/item_reader.h"
#include "core/values.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace hitlog {

const QStringList &headings()
{
    // The headings follow the cell order of log_record, and column 0 holds the record type.
    static const QStringList h{QStringLiteral("-"),        QStringLiteral("System/Group"), QStringLiteral("Frequency"),
                               QStringLiteral("ID"),       QStringLiteral("Subtone"),      QStringLiteral("HitCount"),
                               QStringLiteral("Name"),     QStringLiteral("Mode"),         QStringLiteral("Time"),
                               QStringLiteral("Date")};
    return h;
}

QString widest_value(int column)
{
    // Sample texts of the widest value of the fixed-format columns; any other column gets an empty
    // text.
    switch (column) {
    case kFreq: return QStringLiteral("0000.0000");
    case kCount: return QStringLiteral("00000");
    case kTime: return QStringLiteral("00:00:00");
    case kDate: return QStringLiteral("00-00-0000");
    default: return QString();
    }
}

QString cell_text(const QString &text)
{
    // Records are comma-joined and loggrid.ini quotes each cell, so a comma becomes ";" and quotes
    // and line breaks are removed. For example, a,"b" becomes a;b.
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char(';'));
    t.remove(QLatin1Char('"'));
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

live::HitFields clean_hit(const live::HitFields &hit)
{
    live::HitFields h = hit;
    for (QString *t : {&h.id, &h.freq, &h.system, &h.group, &h.name, &h.subtone, &h.mode})
        *t = cell_text(*t);
    return h;
}

QString tone_text(const QString &code)
{
    // An empty code and "0" both mean no tone. A code that is not a number, or that tonecode_text
    // gives no text for, yields an empty cell too.
    if (code.isEmpty() || code == QLatin1String("0"))
        return QString();
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    const QString t = ok ? tonecode_text(n) : QString();
    if (t.isEmpty())
        return QString();
    // The prefix depends on a decimal point in the tone text. If tonecode_text gives "67.0", the
    // cell is "C67.0"; a text without a point gets "D".
    return (t.contains(QLatin1Char('.')) ? QLatin1Char('C') : QLatin1Char('D')) + t;
}

QString time_text(const QDateTime &t) { return t.toString(QStringLiteral("HH:mm:ss")); }
QString date_text(const QDateTime &t) { return t.toString(QStringLiteral("MM-dd-yyyy")); }

QString system_group(const live::HitFields &hit)
{
    // A CloseCall hit has no group, so no "/" is added.
    if (hit.system == QLatin1String("CloseCall"))
        return hit.system;
    return hit.system + QLatin1Char('/') + hit.group;
}

namespace {

QString record(const QStringList &cells) { return cells.join(QLatin1Char(',')); }

} // namespace

QString log_record(const live::HitFields &hit, const QString &freq_line, const QString &count, const QDateTime &now)
{
    // When the hit has no frequency, the cleaned frequency line is used in its place.
    const QString freq = hit.freq.isEmpty() ? cell_text(freq_line) : hit.freq;
    return record({QStringLiteral("LOG"), system_group(hit), freq, hit.id, tone_text(hit.subtone), count, hit.name,
                   hit.mode, time_text(now), date_text(now)});
}

QString sub_record(const live::HitFields &hit, const QDateTime &now)
{
    // Unlike log_record, this always writes System/Group, even for CloseCall, and leaves the count
    // cell empty.
    return record({QStringLiteral("SUB"), hit.system + QLatin1Char('/') + hit.group, hit.freq, hit.id,
                   tone_text(hit.subtone), QString(), hit.name, hit.mode, time_text(now), date_text(now)});
}

const QStringList &event_log_heading()
{
    static const QStringList h{QStringLiteral("ZEKsoftware,Vurel, The Netherlands"),
                               QStringLiteral("INFO,SYSTEM,FR,ID,SUB,COUNT,NAME,MODE,TIME,DATE")};
    return h;
}

const QStringList &history_csv_heading()
{
    static const QStringList h{QStringLiteral("ZEKsoftware,logdata,Vurel,The Netherlands"),
                               QStringLiteral("INFO,SYSTEM,FR,ID,SUB,COUNT,NAME,MODE,TIME,DATE")};
    return h;
}

// ---------------------------------------------------------------- history

const Row &HitHistory::row(int r) const
{
    static const Row none{};
    // A row outside 1..kRows returns a shared empty row rather than reading past the array.
    return r >= 1 && r <= kRows ? m_rows[r - 1] : none;
}

int HitHistory::used_rows() const
{
    // Counts each row with a type cell anywhere in the grid, not only the leading rows.
    int n = 0;
    for (const Row &r : m_rows)
        if (!r[kType].isEmpty())
            ++n;
    return n;
}

namespace {

Lookup find_log(const std::array<Row, kRows> &rows, int col_a, const QString &a, int col_b, const QString &b)
{
    // The scan runs from the top, so the newest matching "LOG" row wins. It returns that row's
    // next count and its 1-based row; with no match, a default Lookup comes back.
    for (int i = 0; i < kRows; ++i) {
        const Row &r = rows[i];
        if (r[kType] == QLatin1String("LOG") && r[col_a] == a && r[col_b] == b)
            return Lookup{next_count(r[kCount]), i + 1};
    }
    return Lookup{};
}

} // namespace

Lookup HitHistory::gethitcount(const QString &id, const QString &sysgroup) const
{
    return find_log(m_rows, kId, id, kSysGroup, sysgroup);
}

Lookup HitHistory::gethitcountfa(const QString &freq, const QString &name) const
{
    return find_log(m_rows, kFreq, freq, kName, name);
}

QString next_count(const QString &count)
{
    // The count comes from loggrid.ini, which anyone can edit: whatever it
    // holds, the next count stays within 1..kMaxCount.
    const QString t = count.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // For example, "7" gives "8", "-3" gives "1", and kMaxCount or more gives kMaxCount. Text that
    // is not all digits, such as "abc", gives "1".
    if (ok)
        return QString::number(n < 0 ? 1 : n >= kMaxCount ? kMaxCount : n + 1);
    // Digits beyond what a number holds are a count beyond the limit too.
    const bool digits = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digits ? QString::number(kMaxCount) : QStringLiteral("1");
}

void HitHistory::add(const QString &rec)
{
    // Every row moves down one and the last row is lost. Cells beyond kCols are ignored, and cells
    // the record lacks stay empty.
    for (int i = kRows - 1; i > 0; --i)
        m_rows[i] = m_rows[i - 1];
    Row r{};
    const QStringList parts = rec.split(QLatin1Char(','));
    for (int c = 0; c < kCols && c < parts.size(); ++c)
        r[c] = parts.at(c);
    m_rows[0] = r;
}

void HitHistory::to_top(int r)
{
    if (r < 1 || r > kRows)
        return;
    // The row is copied before the shift overwrites it. For r = 3, rows 1 and 2 become rows 2 and
    // 3, and the old row 3 becomes row 1.
    const Row kept = m_rows[r - 1];
    for (int i = r - 1; i > 0; --i)
        m_rows[i] = m_rows[i - 1];
    m_rows[0] = kept;
}

void HitHistory::update(int r, const QString &count, const QString &time, const QString &date)
{
    if (r < 1 || r > kRows)
        return;
    // Only the count, time and date cells change; the row keeps its place.
    m_rows[r - 1][kCount] = count;
    m_rows[r - 1][kTime] = time;
    m_rows[r - 1][kDate] = date;
}

void HitHistory::clear() { m_rows.fill(Row{}); }

QStringList HitHistory::loggrid_lines() const
{
    QStringList out;
    for (const Row &r : m_rows) {
        QStringList cells;
        for (const QString &c : r)
            cells << QLatin1Char('"') + cell_text(c) + QLatin1Char('"');
        out << cells.join(QLatin1Char(','));
    }
    return out;
}

int HitHistory::read_loggrid(const QStringList &lines)
{
    // Reading starts from an empty grid. At most kCols + 1 items are taken from a line, so a line
    // that is too long shows up and is skipped like a short one. Once kRows rows are filled, the
    // remaining lines are neither read nor counted as skipped.
    clear();
    int next = 0;
    int skipped = 0;
    for (const QString &line : lines) {
        if (next >= kRows)
            break;
        ItemReader reader(line);
        QStringList cells;
        while (!reader.at_end() && cells.size() <= kCols)
            cells << reader.item();
        if (cells.size() != kCols) {
            ++skipped;
            continue;
        }
        for (int c = 0; c < kCols; ++c)
            m_rows[next][c] = cells.at(c);
        ++next;
    }
    return skipped;
}

QStringList HitHistory::csv_lines() const
{
    QStringList out = history_csv_heading();
    for (const Row &r : m_rows) {
        QString line;
        for (const QString &c : r)
            line += cell_text(c) + QLatin1Char(',');
        out << line;
    }
    return out;
}

QString loggrid_path(const QString &settings_dir) { return QDir(settings_dir).filePath(QStringLiteral("loggrid.ini")); }

void open_grid(HitHistory *history, const QString &path)
{
    bool ok = false;
    // A missing or unreadable file leaves the grid cleared, because read_loggrid clears it first.
    const QStringList lines = QFileInfo::exists(path) ? read_text_lines(path, &ok) : QStringList();
    history->read_loggrid(ok ? lines : QStringList());
}

bool save_grid(const HitHistory &history, const QString &path)
{
    return write_text_lines(path, history.loggrid_lines());
}

QString history_csv_name(const QString &chosen)
{
    if (chosen.isEmpty())
        return chosen;
    // ".csv" is added only when the file-name part has no dot. "hits" becomes "hits.csv" and
    // "hits.txt" stays as it is; a dot in a folder name does not count.
    return QFileInfo(chosen).fileName().contains(QLatin1Char('.')) ? chosen : chosen + QStringLiteral(".csv");
}

bool save_history_csv(const HitHistory &history, const QString &path)
{
    return write_text_lines(path, history.csv_lines());
}

// ---------------------------------------------------------------- event log

bool EventLog::open(const QString &path, QString *error)
{
    // Any earlier file is closed first. The file is opened for appending, so the two heading lines
    // are added again at each open.
    close();
    m_file.setFileName(path);
    if (path.isEmpty() || !m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = path.isEmpty() ? QStringLiteral("no file name") : m_file.errorString();
        return false;
    }
    for (const QString &h : event_log_heading())
        if (!write(h, error))
            return false;
    return true;
}

bool EventLog::write(const QString &line, QString *error)
{
    if (!m_file.isOpen()) {
        if (error)
            *error = QStringLiteral("the file is not open");
        return false;
    }
    // After a short write or a failed flush the file is closed, so later writes fail with "the
    // file is not open".
    const QByteArray bytes = to_cp1252(line) + "\r\n";
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        if (error)
            *error = m_file.errorString();
        close();
        return false;
    }
    return true;
}

void EventLog::close()
{
    if (m_file.isOpen())
        m_file.close();
}

QString event_log_failed_text(const QString &path, const QString &reason)
{
    return QStringLiteral("The event log could not be written, logging to file is switched off:\n%1\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace hitlog

namespace emergency {

QString tgid_path(const QString &settings_dir) { return QDir(settings_dir).filePath(QStringLiteral("tgidemer.ini")); }
QString freq_path(const QString &settings_dir) { return QDir(settings_dir).filePath(QStringLiteral("freqemer.ini")); }

QStringList read_list(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    bool ok = false;
    const QStringList lines = read_text_lines(path, &ok);
    // Every line: a list edited outside the program keeps its entries at the
    // next write even beyond the ten "Add" allows.
    return ok ? lines : QStringList();
}

bool write_list(const QString &path, const QStringList &entries)
{
    QStringList lines;
    // Line breaks are removed so that each entry stays one line of the file.
    for (const QString &e : entries) {
        QString t = e;
        t.remove(QLatin1Char('\r'));
        t.remove(QLatin1Char('\n'));
        lines << t;
    }
    return write_text_lines(path, lines);
}

bool add(QStringList *list, const QString &text)
{
    // The limit applies only here; read_list and write_list keep any number of entries.
    if (list->size() >= kMaxEntries)
        return false;
    list->append(text);
    return true;
}

QString filter_tgid(const QString &typed)
{
    QString out;
    for (QChar c : typed) {
        const char16_t u = c.unicode();
        // Keeps digits, "-", ".", "/", "I", "i" and code points below 26, and drops everything
        // else. For example, "12a-3" becomes "12-3".
        if (u < 26 || (u >= '0' && u <= '9') || u == '-' || u == '.' || u == '/' || u == 'I' || u == 'i')
            out += c;
    }
    return out;
}

std::array<QString, kIds> build_emerid(const QStringList &talkgroups)
{
    std::array<QString, kIds> ids{};
    // Only the first kIds talkgroups are used; the slots they do not fill stay empty.
    for (int i = 0; i < kIds && i < talkgroups.size(); ++i)
        ids[i] = talkgroups.at(i);
    return ids;
}

proto::Command Watch::check(const QString &hit_id)
{
    // Once a match has made the watch active, later hits give an empty command until restore.
    // Empty ids never match.
    if (m_active || hit_id.isEmpty())
        return {};
    for (const QString &id : m_ids) {
        if (!id.isEmpty() && id == hit_id) {
            m_active = true;
            return proto::chain_request(QStringLiteral("VOL"), m_level);
        }
    }
    return {};
}

proto::Command Watch::restore(const QString &hit_id, int volume)
{
    // Restores only while active and only for an empty hit id. It then returns "VOL" with the
    // volume passed in and clears the active state.
    if (!m_active || !hit_id.isEmpty())
        return {};
    m_active = false;
    return proto::indexed(QStringLiteral("VOL"), volume);
}

} // namespace emergency
