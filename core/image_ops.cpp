#include "core/image_ops.h"

#include "core/appstate.h"
#include "core/workfile_paths.h"

void clear_system(AppState &st, int slot)
{
    if (slot > st.max_systems() || !Image::valid_slot(slot))
        return;
    Image &im = st.image;
    delete_workfile(st, slot);
    im.memfiles[slot] = {};
    im.bandplan[slot] = {};
    if (im.groupdata.built(slot))
        for (int g = 0; g <= 20; ++g)
            im.groupdata[slot][g] = {};
    im.sysdata[slot] = {};
    im.trsdata[slot] = {};
    // Columns 4 and 5 and row 0 are carried through system files; they stay.
    if (im.trunkfreqs.built(slot))
        for (int r = 1; r <= 200; ++r)
            for (int c = 0; c <= 3; ++c)
                im.trunkfreqs[slot][r][c].clear();
    im.sys_modified[slot] = 0;
    ++im.generation[slot];
}

void clear_alldata(AppState &st)
{
    kill_tempfiles(st);
    st.image.reset();
    init_sysqkeys(st);
    st.prev_syst = 0;
    st.hooks->clear_general_fields();
}

void init_sysqkeys(AppState &st) { st.image.sysqkeys = QString(100, QLatin1Char('1')); }

void clear_sysqkeys(AppState &st)
{
    for (int s = 1; s <= st.max_systems(); ++s)
        st.image.sysdata[s][2].clear();
}

void set_default_bandplan(AppState &st, int slot)
{
    auto &bp = st.image.bandplan[slot];
    bp = {};
    for (int i = 0; i < 8; ++i)
        bp[i + 1] = QString::fromLatin1(kDefaultBandplan[i]);
}

void add_system(AppState &st, const QString &prefix, int group_count, int slot, SystemKind kind)
{
    if (!Image::valid_slot(slot) || slot == 0)
        return;
    Image &im = st.image;
    for (int g = 1; g <= 20; ++g) {
        im.groupdata[slot][g][1] = QStringLiteral("Group%1").arg(g);
        im.groupdata[slot][g][5] = g <= group_count ? QStringLiteral("1") : QStringLiteral("0");
    }
    st.hooks->refresh_grids();

    auto &sd = im.sysdata[slot];
    sd[1] = prefix + QString::number(slot);
    sd[2].clear();
    for (int f : {3, 6, 7, 8, 9})
        sd[f] = QStringLiteral("0");
    sd[4] = QStringLiteral("2");
    sd[5] = QStringLiteral("2");
    sd[10] = kind == SystemKind::Trunk ? QStringLiteral("3") : QStringLiteral("0");
    sd[11] = kind == SystemKind::Trunk ? QStringLiteral("2") : QStringLiteral("1");
    sd[13] = QStringLiteral("10");
    sd[16] = QStringLiteral("0");
    sd[17] = QStringLiteral("8");
    sd[14] = QStringLiteral("1111111111");

    for (int f : {2, 3, 4, 6, 20})
        im.trsdata[slot][f] = QStringLiteral("1");

    set_default_bandplan(st, slot);
}

void prepare_startup_system(AppState &st)
{
    auto &sd = st.image.sysdata[1];
    sd[1] = QStringLiteral("New System 1");
    sd[2].clear();
    sd[3] = QStringLiteral("0");
    sd[4] = QStringLiteral("2");
    sd[5] = QStringLiteral("2");
    for (int f : {6, 7, 8, 9, 10})
        sd[f] = QStringLiteral("0");
    sd[11] = QStringLiteral("1");
    sd[13] = QStringLiteral("10");
    sd[14] = QStringLiteral("1111111111");
    sd[17] = QStringLiteral("8");
    set_default_bandplan(st, 1);
}
