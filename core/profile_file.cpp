/*
 * Writes and reads .pfl profiles and asks for their names. save_profile emits the header, one path
 * per line, then the data folder and quick-key lines. read_profile first scans every line for
 * those two settings, then sorts the .mem lines after the header into systems and missing files.
 * The two choosers return the chosen name with ".pfl" added where with_pfl finds none.
 */
#include "core/profile_file.h"

#include "core/appstate.h"
#include "core/numtext.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"

#include <QFileInfo>

bool save_profile(const AppState &st, const QString &path_in, const QStringList &tree_files)
{
    QString path = path_in;
    // A bare four-character extension such as ".pfl" gets "246profile" put in front and keeps its
    // own extension.
    if (path.size() == 4 && path.startsWith(QLatin1Char('.')))
        path = QStringLiteral("246profile") + path;
    QStringList out{kProfileHeader};
    if (num::val(st.settings->get_setting(QStringLiteral("saveprofmethod"), QStringLiteral("0x"))) == 1) {
        // Method 1 writes one line per slot, empty file names included, so the slot positions
        // survive; otherwise the tree order is written.
        for (int s = 1; s <= st.max_systems(); ++s)
            out << st.image.memfiles[s][0];
    } else {
        out << tree_files;
    }
    // A path holding "tempprof.pfl" gets neither the data folder line nor the quick-key line.
    if (!path.contains(QLatin1String("tempprof.pfl"))) {
        out << QStringLiteral("DATADIR#:") + st.dirs.datadir;
        out << QStringLiteral("SYSQKEYS#:") + st.image.sysqkeys;
    }
    return write_text_lines(path, out);
}

namespace {
bool valid_qkeys(const QString &s)
{
    if (s.size() != 100)
        return false;
    for (QChar c : s)
        if (c != QLatin1Char('0') && c != QLatin1Char('1') && c != QLatin1Char('2'))
            return false;
    return true;
}
} // namespace

ProfileContent read_profile(const AppState &st, const QString &path)
{
    ProfileContent pc;
    if (too_large(path)) {
        pc.error = too_large_text(path);
        return pc;
    }
    bool ok = false;
    const QStringList lines = read_text_lines(path, &ok);
    if (!ok)
        return pc;
    pc.readable = true;
    // This pass also sees the header line. A later valid line replaces an earlier one, and mid(9)
    // and mid(10) skip the colon after each tag.
    for (const QString &line : lines) {
        if (line.left(8) == QLatin1String("DATADIR#")) {
            const QString dir = line.mid(9);
            if (!dir.isEmpty() && QFileInfo(dir).isDir())
                pc.datadir = dir;
        } else if (line.left(9) == QLatin1String("SYSQKEYS#")) {
            const QString keys = line.mid(10);
            if (valid_qkeys(keys))
                pc.sysqkeys = keys;
        }
    }
    // Counting stops at max_systems regular files, so .mem lines after that are neither systems
    // nor missing.
    for (int i = 1; i < lines.size() && pc.systems.size() < st.max_systems(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty() || line.startsWith(QLatin1String("DATADIR#")) || line.startsWith(QLatin1String("SYSQKEYS#")))
            continue;
        if (!line.endsWith(QLatin1String(".mem"), Qt::CaseInsensitive))
            continue;
        if (!QFileInfo(line).isFile()) {
            pc.missing << line;
            continue;
        }
        pc.systems << line;
    }
    return pc;
}

namespace {
QString with_pfl(const QString &name)
{
    // Only the spellings ".pfl" and ".PFL", anywhere in the name, count as present. An empty
    // (cancelled) name stays empty.
    if (name.isEmpty() || name.contains(QLatin1String(".PFL")) || name.contains(QLatin1String(".pfl")))
        return name;
    return name + QStringLiteral(".pfl");
}
} // namespace

QString ask_profile_open(const AppState &st, ui::Prompts &prompts)
{
    return with_pfl(prompts.choose({ui::FileRequest::Open, QString(), st.dirs.datadir, QStringLiteral("ZEK Profile files|*.pfl"), {}}));
}

QString ask_profile_save(const AppState &st, ui::Prompts &prompts)
{
    return with_pfl(prompts.choose({ui::FileRequest::Save, QString(), st.dirs.datadir, QStringLiteral("ZEK Profile files|*.pfl"), {}}));
}
