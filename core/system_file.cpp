#include "core/system_file.h"

#include "core/appstate.h"
#include "core/item_reader.h"
#include "core/validators.h"
#include "core/workfile_paths.h"
#include "platform/folders.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "platform/ui_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kTagConv = QStringLiteral("ZEK246 MEM V1.03A");
const QString kTagRace = QStringLiteral("ZEK330R MEM V1.00");
const QString kNotice = QStringLiteral("system file of the ZEK396Pro programming software, do not edit");

// Double quotes can't be stored inside a quoted item; they are dropped.
QString q(const QString &v)
{
    QString s = v;
    s.remove(QLatin1Char('"'));
    return QStringLiteral(",\"") + s + QLatin1Char('"');
}

QStringList compose(const AppState &st, int slot, bool *workfile_ok)
{
    const Image &im = st.image;
    const bool race = im.sysdata[slot][11] == QLatin1String("3");
    QStringList out;
    out << (race ? kTagRace : kTagConv) + QStringLiteral(" - ") + kNotice;
    QString l = QStringLiteral("SYSDATA#");
    for (int f = 1; f <= 20; ++f)
        l += q(im.sysdata[slot][f]);
    out << l;
    l = QStringLiteral("TRSDATA#");
    for (int f = 1; f <= 20; ++f)
        l += q(im.trsdata[slot][f]);
    out << l;
    const int groups = race ? 99 : 20;
    for (int g = 1; g <= groups; ++g) {
        l = QStringLiteral("GROUPDATA#");
        for (int f = 1; f <= 5; ++f)
            l += q(im.groupdata[slot][g][f]);
        out << l;
    }
    bool ok = false;
    out << read_text_lines(channel_workfile(st, slot), &ok);
    if (workfile_ok)
        *workfile_ok = ok;
    if (!race) {
        for (int r = 1; r <= 200; ++r) {
            l = QStringLiteral("TRKFR#") + QString::number(r);
            for (int c = 1; c <= 5; ++c)
                l += q(im.trunkfreqs[slot][r][c]);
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

bool save_memfile(AppState &st, const QString &path_in, int slot)
{
    if (!Image::valid_slot(slot))
        return false;
    QString path = path_in;
    if (path.size() == 4 && path.startsWith(QLatin1Char('.')))
        path = QStringLiteral("rad246") + path;

    const QStringList lines = compose(st, slot, nullptr);
    int err = 0;
    if (write_lines(path, lines, &err)) {
        st.image.sys_modified[slot] = 0;
        return true;
    }
    if (st.autobackup == 1)
        return false;

    log_save_error(st, err, path, slot);
    // The backup copy goes first so the message can say whether it exists.
    const QString backup = failed_save_backup_path(st);
    int berr = 0;
    const bool backup_ok = write_lines(backup, lines, &berr);
    if (!backup_ok)
        log_save_error(st, berr, backup, slot);

    QString text = path + QStringLiteral(" NOT SAVED! Error while saving:") + QString::number(err);
    QString sentence = QStringLiteral("A backup file was saved in My Documents .");
    if (err == kErrPathNotFound) {
        text += QStringLiteral(" Selected Path/Folder does not exist.");
    } else if (err == kErrBadName) {
        text += QStringLiteral(" Bad Filename/number.");
        sentence = QStringLiteral("A backup file was saved in My Documents  .");
    } else {
        text += QStringLiteral(" The file could not be written.");
    }
    if (backup_ok)
        text += QLatin1Char('\r') + sentence;
    ui::msgbox(text);
    return false;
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

QString load_memfile(AppState &st, const QString &path, int slot)
{
    const QString no = QStringLiteral("false");
    if (!Image::valid_slot(slot) || slot == 0)
        return no;
    ItemReader in;
    if (!QFileInfo(path).isFile() || !in.open(path))
        return no;
    const Version ver = version_of(in.line());
    if (!ver.accepted) {
        ui::msgbox(QStringLiteral("File not compatible, or saved in newer format"));
        return no;
    }
    st.hooks->refresh_grids();

    Image &im = st.image;
    for (int f = 0; f <= 20; ++f)
        im.sysdata[slot][f] = in.item();
    for (int f = 0; f <= 20; ++f)
        im.trsdata[slot][f] = in.item();
    const int groups = ver.race ? 99 : 20;
    for (int g = 1; g <= groups; ++g)
        for (int f = 0; f <= 5; ++f)
            im.groupdata[slot][g][f] = in.item();

    // Channel section, up to the first trunk frequency line.
    QStringList work;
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
            im.sysdata[slot][10] = QStringLiteral("12");
        if (line.contains(QLatin1String("TRKFR"))) {
            trkfr_line = line;
            break;
        }
        if (ver.v < 2 && line.contains(QLatin1String("CHN,"))) {
            if (ver.v == 0)
                line += QStringLiteral(",\"\"");
            line = upgrade_chn(line, trunk);
        }
        work << line;
    }
    write_scratch_lines(channel_workfile(st, slot), work);

    if (!ver.race && ver.v > 0 && !trkfr_line.isNull()) {
        const int cols = ver.v == 1 ? 4 : 6;
        auto &rows = im.trunkfreqs[slot];
        for (int c = 0; c < cols; ++c) {
            const QString v = unquote_edges(get_field(trkfr_line, c));
            if (c >= 4 && get_field(trkfr_line, c).size() <= 2)
                continue;
            rows[1][c] = v;
        }
        for (int r = 2; r <= 200 && !in.at_end(); ++r)
            for (int c = 0; c < cols; ++c)
                rows[r][c] = in.item();
    }

    im.bandplan[slot] = {};
    {
        bool lok = false;
        const QStringList all = read_text_lines(path, &lok);
        for (const QString &line : all) {
            if (line.left(12) != QLatin1String("[BANDPLAN],1"))
                continue;
            for (int i = 1; i <= 24; ++i)
                im.bandplan[slot][i] = get_field(line, i + 1);
        }
    }
    if (im.sysdata[slot][10] == QLatin1String("12"))
        im.sysdata[slot][10] = QStringLiteral("0");
    im.sys_modified[slot] = 0;
    return QString();
}

QString ask_mem_save(const AppState &st)
{
    const QString name = ui::save_file(QString(), st.dirs.datadir, QStringLiteral("ZEK330/396 data files|*.mem"));
    return with_extension(name, {QStringLiteral(".MEM"), QStringLiteral(".mem")}, QStringLiteral(".mem"));
}

QString ask_mem_open(const AppState &st)
{
    return ui::open_file(QString(), st.dirs.datadir, QStringLiteral("ZEK330/396 data files|*.mem"));
}

QString ask_config_file(const AppState &st, int action)
{
    const QString filter = QStringLiteral("ZEK config files|*.cgf");
    const QString name = action == 1 ? ui::open_file(QString(), st.dirs.datadir, filter)
                                     : ui::save_file(QString(), st.dirs.datadir, filter);
    return with_extension(name, {QStringLiteral(".CGF"), QStringLiteral(".cgf"), QStringLiteral(".CG2"), QStringLiteral(".cg2")},
                          QStringLiteral(".cgf"));
}
