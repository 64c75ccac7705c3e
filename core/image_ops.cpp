/*
 * Resets and seeds the per-slot tables of the scanner image held in AppState. clear_system empties
 * one slot's tables and working file and then advances that slot's generation count. clear_alldata
 * resets the whole image, rebuilds the quick-key string and asks the hooks to clear the general
 * fields. add_system and prepare_startup_system write default system records, and both finish
 * through set_default_bandplan, which empties the band plan record before filling it.
 */
#include "core/image_ops.h"

#include "core/appstate.h"
#include "core/image_fields.h"
#include "core/workfile_paths.h"

void clear_system(AppState &st, int slot)
{
    // Both limits apply: the slot must be within the edition's max_systems and a valid index of
    // the image tables.
    if (slot > st.max_systems() || !Image::valid_slot(slot))
        return;
    Image &im = st.image;
    delete_workfile(st, slot);
    im.memfiles[slot] = {};
    im.bandplan[slot] = {};
    // Group rows are reset only when the slot's group table has been built, and then rows 0
    // through 20 all go.
    if (im.groupdata.built(slot))
        for (int g = 0; g <= 20; ++g)
            im.groupdata[slot][g] = {};
    im.sysdata[slot] = {};
    im.trsdata[slot] = {};
    // The carried columns and row 0 come from the system file; they stay.
    if (im.trunkfreqs.built(slot))
        for (int r = 1; r <= 200; ++r)
            for (int c = trkf::tag; c <= trkf::lcn; ++c)
                im.trunkfreqs[slot][r][c].clear();
    im.sys_modified[slot] = 0;
    // A new generation number marks the slot's contents as replaced.
    ++im.generation[slot];
}

void clear_alldata(AppState &st)
{
    kill_tempfiles(st);
    st.image.reset();
    // After the reset, the system quick-key status becomes 100 '1' characters.
    init_sysqkeys(st);
    st.prev_syst = 0;
    st.hooks->clear_general_fields();
}

void init_sysqkeys(AppState &st) { st.image.sysqkeys = QString(100, QLatin1Char('1')); }

void clear_sysqkeys(AppState &st)
{
    // Slot 0 is skipped. Slots 1 to max_systems lose their qkey field, while image.sysqkeys is
    // left as it is.
    for (int s = 1; s <= st.max_systems(); ++s)
        st.image.sysdata[s][sysf::qkey].clear();
}

void set_default_bandplan(AppState &st, int slot)
{
    auto &bp = st.image.bandplan[slot];
    bp = {};
    // Field 0 stays empty after the reset above, and entries 0 to 7 of kDefaultBandplan go to
    // fields 1 to 8.
    for (int i = 0; i < 8; ++i)
        bp[i + 1] = QString::fromLatin1(kDefaultBandplan[i]);
}

void add_system(AppState &st, const QString &prefix, int group_count, int slot, SystemKind kind)
{
    // Slot 0 is refused, as is any slot valid_slot rejects.
    if (!Image::valid_slot(slot) || slot == 0)
        return;
    Image &im = st.image;
    for (int g = 1; g <= 20; ++g) {
        im.groupdata[slot][g][grpf::name] = QStringLiteral("Group%1").arg(g);
        // Groups 1 to group_count are marked in use and the rest are not; with group_count 3,
        // groups 4 to 20 get flag_text(false).
        im.groupdata[slot][g][grpf::in_use] = flag_text(g <= group_count);
    }
    // The grids are refreshed once the group names and flags are in place.
    st.hooks->refresh_grids();

    auto &sd = im.sysdata[slot];
    // The name is the prefix followed by the slot number, so prefix "System" and slot 4 give
    // "System4".
    sd[sysf::name] = prefix + QString::number(slot);
    sd[sysf::qkey].clear();
    for (int f : {sysf::lockout, sysf::attenuator, sysf::data_skip, sysf::alert, sysf::carried9})
        sd[f] = QStringLiteral("0");
    sd[sysf::hold] = QStringLiteral("2");
    sd[sysf::delay] = QStringLiteral("2");
    // A trunk system gets type 3 and class 2, a conventional one type 0 and class 1.
    sd[sysf::type] = kind == SystemKind::Trunk ? QStringLiteral("3") : QStringLiteral("0");
    sd[sysf::cls] = kind == SystemKind::Trunk ? QStringLiteral("2") : QStringLiteral("1");
    sd[sysf::carried13] = QStringLiteral("10");
    sd[sysf::apco_mode] = QStringLiteral("0");
    sd[sysf::apco_threshold] = QStringLiteral("8");
    sd[sysf::group_qkeys] = QStringLiteral("1111111111");

    for (int f : {trsf::status_bit, trsf::end_code, trsf::afs_decimal, trsf::cc_only, trsf::end_tone})
        im.trsdata[slot][f] = QStringLiteral("1");

    set_default_bandplan(st, slot);
}

void prepare_startup_system(AppState &st)
{
    // Always slot 1. Unlike add_system, it leaves apco_mode, group data and trunk records
    // untouched.
    auto &sd = st.image.sysdata[1];
    sd[sysf::name] = QStringLiteral("New System 1");
    sd[sysf::qkey].clear();
    sd[sysf::lockout] = QStringLiteral("0");
    sd[sysf::hold] = QStringLiteral("2");
    sd[sysf::delay] = QStringLiteral("2");
    for (int f : {sysf::attenuator, sysf::data_skip, sysf::alert, sysf::carried9, sysf::type})
        sd[f] = QStringLiteral("0");
    sd[sysf::cls] = QStringLiteral("1");
    sd[sysf::carried13] = QStringLiteral("10");
    sd[sysf::group_qkeys] = QStringLiteral("1111111111");
    sd[sysf::apco_threshold] = QStringLiteral("8");
    set_default_bandplan(st, 1);
}
