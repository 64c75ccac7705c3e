#include "core/system_file.h"

#include "core/appstate.h"
#include "core/file_result.h"
#include "core/image_fields.h"
#include "core/item_reader.h"
#include "core/validators.h"
#include "core/workfile_paths.h"
#include "platform/folders.h"
#include "platform/parallel.h"
#include "platform/textfile.h"
#include "platform/timing.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kTagConv = QStringLiteral("ZEK246 MEM V1.03A");
const QString kTagRace = QStringLiteral("ZEK330R MEM V1.00");
const QString kNotice = QStringLiteral("system file of the ZEK396Pro programming software, do not edit");

// Appends one quoted item. Double quotes can't be stored inside a quoted
// item; they are dropped.
void add_q(QString &line, const QString &v)
{
    line += QLatin1String(",\"");
    if (v.contains(QLatin1Char('"')))
        line += QString(v).remove(QLatin1Char('"'));
    else
        line += v;
    line += QLatin1Char('"');
}

QStringList compose(const AppState &st, int slot, bool *workfile_ok)
{
    const Image &im = st.image;
    const bool race = is_race(im.sysdata[slot]);
    QStringList out;
    out << (race ? kTagRace : kTagConv) + QStringLiteral(" - ") + kNotice;
    QString l = QStringLiteral("SYSDATA#");
    for (int f = sysf::name; f <= sysf::carried20; ++f)
        add_q(l, im.sysdata[slot][f]);
    out << l;
    l = QStringLiteral("TRSDATA#");
    for (int f = trsf::id_search; f <= trsf::end_tone; ++f)
        add_q(l, im.trsdata[slot][f]);
    out << l;
    const int groups = race ? 99 : 20;
    for (int g = 1; g <= groups; ++g) {
        l = QStringLiteral("GROUPDATA#");
        for (int f = grpf::name; f <= grpf::in_use; ++f)
            add_q(l, im.groupdata[slot][g][f]);
        out << l;
    }
    bool ok = false;
    out << read_text_lines(channel_workfile(st, slot), &ok);
    if (workfile_ok)
        *workfile_ok = ok;
    if (!race) {
        for (int r = 1; r <= 200; ++r) {
            l = QStringLiteral("TRKFR#") + QString::number(r);
            for (int c = trkf::freq; c <= trkf::carried5; ++c)
                add_q(l, im.trunkfreqs[slot][r][c]);
            out << l;
        }
    }
    l = QStringLiteral("[BANDPLAN],1");
    for (int f = 1; f <= 24; ++f)
        l += QLatin1Char(',') + QString(im.bandplan[slot][f]).remove(QLatin1Char(','));
    out << l;
    return out;
}

int write_error(const QString &path)
{
    const QFileInfo fi(path);
    if (path.isEmpty() || fi.fileName().isEmpty() || fi.isDir())
        return kErrBadName;
    if (!fi.absoluteDir().exists())
        return kErrPathNotFound;
    return 0;
}

bool write_lines(const QString &path, const QStringList &lines, int *err)
{
    *err = write_error(path);
    if (*err)
        return false;
    if (!write_text_lines(path, lines)) {
        *err = kErrAccess;
        return false;
    }
    return true;
}

QString with_extension(QString name, const QStringList &exts, const QString &add)
{
    if (name.isEmpty())
        return name;
    for (const QString &e : exts)
        if (name.contains(e))
            return name;
    return name + add;
}

} // namespace

void log_save_error(const AppState &st, int error, const QString &path, int slot)
{
    const QString dir = folders::join(st.dirs.work_dir, QStringLiteral("log"));
    folders::make_dir(dir);
    QFile f(folders::join(dir, QStringLiteral("save.err")));
    if (!f.open(QIODevice::Append))
        return;
    const QDateTime now = timing::now();
    const QString rec = QStringLiteral("date=") + now.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral("\r\n") +
                        QStringLiteral("time=") + now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("\r\n") +
                        QStringLiteral("err=") + QString::number(error) + QStringLiteral("\r\n") +
                        QStringLiteral("file=") + path + QStringLiteral("\r\n") +
                        QStringLiteral("app_path=") + st.dirs.program + QStringLiteral("\r\n") +
                        QStringLiteral("index=") + QString::number(slot) + QStringLiteral("\r\n");
    f.write(to_cp1252(rec));
}

QString failed_save_backup_path(const AppState &st)
{
    const QDateTime now = timing::now();
    return folders::join(st.dirs.userdata_dir, now.toString(QStringLiteral("HHmmss")) + QLatin1Char('D') +
                                                   now.toString(QStringLiteral("MMddyyyy")) + QStringLiteral(".mem"));
}

FileResult save_memfile(AppState &st, const QString &path, int slot)
{
    return save_memfiles(st, {{path, slot}}).value(0);
}

QList<FileResult> save_memfiles(AppState &st, const QList<std::pair<QString, int>> &files)
{
    QList<FileResult> results;
    results.reserve(files.size());
    // A batch at a time, each file's text made on a writing thread and let go
    // once written. All new copies of a batch are made before any old one is
    // replaced (see write_text_lines_each); a batch holds one open file each.
    constexpr qsizetype kBatch = 256;
    for (qsizetype from = 0; from < files.size(); from += kBatch) {
        const qsizetype to = std::min(files.size(), from + kBatch);
        QList<TextFileWrite> writes;
        QList<qsizetype> write_of; // results[from + k] is written by writes[write_of[k]], or -1
        QList<int> errors;
        for (qsizetype i = from; i < to; ++i) {
            const auto &[path_in, slot] = files[i];
            FileResult r;
            r.path = path_in;
            int err = 0;
            if (!Image::valid_slot(slot)) {
                r.status = FileResult::Status::WriteFailed;
                r.error = kErrBadName;
                r.quiet = true;
                results << r;
                write_of << -1;
                errors << 0;
                continue;
            }
            if (r.path.size() == 4 && r.path.startsWith(QLatin1Char('.')))
                r.path = QStringLiteral("rad246") + r.path;
            err = write_error(r.path);
            write_of << (err ? -1 : writes.size());
            errors << err;
            if (!err)
                writes.append({r.path, {}, false, [&st, slot = slot] { return compose(st, slot, nullptr); }});
            results << r;
        }
        write_text_lines_each(writes);
        for (qsizetype i = from; i < to; ++i) {
            FileResult &r = results[i];
            const int slot = files[i].second;
            if (r.status != FileResult::Status::Done)
                continue;
            const qsizetype w = write_of[i - from];
            if (w >= 0 && writes[w].written) {
                st.image.sys_modified[slot] = 0;
                continue;
            }
            r.status = FileResult::Status::WriteFailed;
            r.error = w >= 0 ? kErrAccess : errors[i - from];
            if (st.autobackup == 1) {
                r.quiet = true;
                continue;
            }
            log_save_error(st, r.error, r.path, slot);
            const QStringList lines = compose(st, slot, nullptr);
            const QString backup = failed_save_backup_path(st);
            int berr = 0;
            if (write_lines(backup, lines, &berr))
                r.backup = backup;
            else
                log_save_error(st, berr, backup, slot);
        }
    }
    return results;
}

namespace {

struct Version
{
    bool accepted = false;
    int v = 0;
    bool race = false;
};

Version version_of(const QString &line1)
{
    Version r;
    auto test = [&](const char *tag, int v, bool race) {
        if (line1.contains(QLatin1String(tag))) {
            r = {true, v, race};
        }
    };
    test("ZEK246 MEM V1.00", 0, false);
    test("ZEK246 MEM V1.01", 1, false);
    test("ZEK230 MEM V1.02", 1, true);
    test("ZEK330R MEM V1.00", 2, true);
    test("ZEK246 MEM V1.03", 2, false);
    return r;
}

QString unquote_edges(const QString &s) { return s.size() >= 2 ? s.mid(1, s.size() - 2) : QString(); }

// Channel lines of the older layouts get the columns added since.
QString upgrade_chn(const QString &line, bool trunk)
{
    auto f = [&](int k) { return get_field(line, k); };
    const QString empty = QStringLiteral("\"\"");
    QStringList parts{QStringLiteral("CHN")};
    if (trunk) {
        for (int k = 1; k <= 4; ++k)
            parts << f(k);
        parts << empty << empty << f(5);
    } else {
        for (int k = 1; k <= 7; ++k)
            parts << f(k);
        parts << empty;
        for (int k = 8; k <= 11; ++k)
            parts << f(k);
    }
    return parts.join(QLatin1Char(','));
}

} // namespace

MemFileContent read_memfile(const QString &path)
{
    MemFileContent c;
    c.result.path = path;
    c.result.status = FileResult::Status::Missing;
    if (too_large(path)) {
        c.result.status = FileResult::Status::TooLarge;
        return c;
    }
    ItemReader in;
    if (!QFileInfo(path).isFile() || !in.open(path))
        return c;
    const Version ver = version_of(in.line());
    if (!ver.accepted) {
        c.result.status = FileResult::Status::NotCompatible;
        return c;
    }
    c.result.status = FileResult::Status::Done;

    for (int f = sysf::tag; f <= sysf::carried20; ++f)
        c.sys[f] = in.item();
    for (int f = trsf::tag; f <= trsf::end_tone; ++f)
        c.trs[f] = in.item();
    c.groups.resize(ver.race ? 99 : 20);
    for (Image::GroupRecord &g : c.groups)
        for (int f = grpf::has_channels; f <= grpf::in_use; ++f)
            g[f] = in.item();

    // Channel section, up to the first trunk frequency line.
    bool trunk = false;
    QString trkfr_line;
    bool ok = true;
    while (true) {
        QString line = in.line(&ok);
        if (!ok)
            break;
        if (line.startsWith(QLatin1String("C,")) || line.startsWith(QLatin1String("R,")))
            trunk = false;
        else if (line.startsWith(QLatin1String("T,")))
            trunk = true;
        if (line.startsWith(QLatin1String("R,")))
            c.sys[sysf::type] = QStringLiteral("12");
        if (line.contains(QLatin1String("TRKFR"))) {
            trkfr_line = line;
            break;
        }
        if (ver.v < 2 && line.contains(QLatin1String("CHN,"))) {
            if (ver.v == 0)
                line += QStringLiteral(",\"\"");
            line = upgrade_chn(line, trunk);
        }
        c.work << line;
    }

    if (!ver.race && ver.v > 0 && !trkfr_line.isNull()) {
        c.trunk_cols = ver.v == 1 ? 4 : 6;
        c.trunk.emplace_back();
        const QStringList fields = line_fields(trkfr_line);
        for (int col = 0; col < c.trunk_cols; ++col) {
            // Row 1's carried columns keep what they had when the line leaves them out.
            if (col >= 4 && fields.value(col).size() <= 2)
                continue;
            c.trunk[0][col] = unquote_edges(fields.value(col));
            c.row1_cols |= 1u << col;
        }
        for (int r = 2; r <= 200 && !in.at_end(); ++r) {
            Image::TrunkRow &row = c.trunk.emplace_back();
            for (int col = 0; col < c.trunk_cols; ++col)
                row[col] = in.item();
        }
    }

    for (const QString &line : text_lines(in.text())) {
        if (!line.startsWith(QLatin1String("[BANDPLAN],1")))
            continue;
        const QStringList fields = line_fields(line);
        for (int i = 1; i <= 24; ++i)
            c.bandplan[i] = fields.value(i + 1);
    }
    if (c.sys[sysf::type] == QLatin1String("12"))
        c.sys[sysf::type] = QStringLiteral("0");
    return c;
}

QList<MemFileContent> read_memfiles(const AppState &st, const QStringList &paths, int first_slot)
{
    QList<MemFileContent> out(paths.size());
    MemFileContent *const each = out.data();
    QStringList workfiles;
    for (qsizetype i = 0; i < paths.size(); ++i)
        workfiles << channel_workfile(st, first_slot + int(i));
    each_in_parallel(paths.size(), [&](qsizetype i) {
        MemFileContent &c = each[i];
        c = read_memfile(paths[i]);
        if (c.result && write_scratch_lines(workfiles[i], c.work))
            c.written_to = workfiles[i];
    });
    return out;
}

FileResult store_memfile(AppState &st, MemFileContent &&c, int slot)
{
    if (!Image::valid_slot(slot) || slot == 0) {
        FileResult r;
        r.path = c.result.path;
        r.status = FileResult::Status::Missing;
        return r;
    }
    if (!c.result)
        return c.result;
    st.hooks->refresh_grids();

    Image &im = st.image;
    // The file gives every field of these records.
    static_assert(sysf::carried20 + 1 == Image::kSysFields && trsf::end_tone + 1 == Image::kTrsFields &&
                  grpf::in_use + 1 == Image::kGroupFields);
    im.sysdata[slot] = std::move(c.sys);
    im.trsdata[slot] = std::move(c.trs);
    for (int g = 1; g <= int(c.groups.size()); ++g)
        im.groupdata[slot][g] = std::move(c.groups[g - 1]);
    if (const QString workfile = channel_workfile(st, slot); c.written_to != workfile)
        write_scratch_lines(workfile, c.work);

    if (!c.trunk.empty()) {
        auto &rows = im.trunkfreqs[slot];
        for (int col = 0; col < c.trunk_cols; ++col)
            if (c.row1_cols & (1u << col))
                rows[1][col] = std::move(c.trunk[0][col]);
        for (size_t r = 1; r < c.trunk.size(); ++r)
            for (int col = 0; col < c.trunk_cols; ++col)
                rows[r + 1][col] = std::move(c.trunk[r][col]);
    }
    im.bandplan[slot] = std::move(c.bandplan);
    im.sys_modified[slot] = 0;
    return c.result;
}

FileResult load_memfile(AppState &st, const QString &path, int slot)
{
    MemFileContent c;
    c.result.path = path;
    if (Image::valid_slot(slot) && slot != 0)
        c = read_memfile(path);
    return store_memfile(st, std::move(c), slot);
}

QString ask_mem_save(const AppState &st, ui::Prompts &prompts)
{
    const QString name =
        prompts.choose({ui::FileRequest::Save, QString(), st.dirs.datadir, QStringLiteral("ZEK330/396 data files|*.mem"), {}});
    return with_extension(name, {QStringLiteral(".MEM"), QStringLiteral(".mem")}, QStringLiteral(".mem"));
}

QString ask_mem_open(const AppState &st, ui::Prompts &prompts)
{
    return prompts.choose({ui::FileRequest::Open, QString(), st.dirs.datadir, QStringLiteral("ZEK330/396 data files|*.mem"), {}});
}

QString ask_config_file(const AppState &st, int action, ui::Prompts &prompts)
{
    const QString filter = QStringLiteral("ZEK config files|*.cgf");
    const QString name = prompts.choose(
        {action == 1 ? ui::FileRequest::Open : ui::FileRequest::Save, QString(), st.dirs.datadir, filter, {}});
    return with_extension(name, {QStringLiteral(".CGF"), QStringLiteral(".cgf"), QStringLiteral(".CG2"), QStringLiteral(".cg2")},
                          QStringLiteral(".cgf"));
}
