/*
 * Holds what a scanner read gathers before it reaches the image, and the table of taken image
 * slots. The census fills read_sysdata and read_trsdata by census position through store_sin,
 * store_trn, store_qgl and store_qsl. The read fills per-slot group and trunk frequency buffers
 * through store_group and store_tfreq. convert_read_slot then copies one slot into the Image,
 * using read_slots to find the slot's census position. Slot buffers are allocated on first write
 * and freed again by create or drop, while SlotTable tracks slots 1..500 as taken or free.
 */
#include "scanner_link/read_buffers.h"

#include "core/image.h"
#include "core/image_fields.h"
#include "core/numtext.h"
#include "scanner_link/records.h"

// read_slots is sized only here; create and drop leave it alone, so it survives a drop until
// start_read zeroes it.
ReadBuffers::ReadBuffers() : read_slots(kSlots, 0) { create(); }

void ReadBuffers::create()
{
    // Every census position gets empty columns, and every slot pointer becomes null, so slot
    // buffers are allocated again on their first write.
    read_sysdata.assign(kPositions, SysColumns{});
    read_trsdata.assign(kPositions, TrsColumns{});
    m_slots.clear();
    m_slots.resize(kSlots);
}

void ReadBuffers::start_read()
{
    // Only allocated slots are emptied, since a null slot already reads as empty. Groups above 20
    // and rows above 50 keep what an earlier read left; ReadEngine clears the whole slot when it
    // assigns a system to it.
    read_slots.assign(kSlots, 0);
    for (auto &s : m_slots) {
        if (!s)
            continue;
        for (int g = 0; g <= 20; ++g)
            s->groups[g] = GroupFields{};
        for (int r = 0; r <= 50; ++r)
            s->tfreqs[r] = TfreqRow{};
    }
}

void ReadBuffers::drop()
{
    read_sysdata.assign(kPositions, SysColumns{});
    read_trsdata.assign(kPositions, TrsColumns{});
    m_slots.clear();
    m_slots.resize(kSlots);
}

const ReadBuffers::SlotData *ReadBuffers::slot_data(int slot) const
{
    // Never allocates, so const reads of an unused slot see empty strings.
    return slot < 0 || slot >= kSlots ? nullptr : m_slots[slot].get();
}

QString &ReadBuffers::tfreq(int slot, int row, int column)
{
    // Column 0 is never addressed. Out-of-range writes land in m_scratch, which is cleared on each
    // such call, so the value is lost; for example, row 201 of a 230-row frequency list is
    // discarded.
    if (slot < 0 || slot >= kSlots || row < 0 || row >= kRows || column < 1 || column > 3) {
        m_scratch.clear();
        return m_scratch;
    }
    // The first write to a slot allocates its whole SlotData, 201 rows and 101 groups.
    if (!m_slots[slot])
        m_slots[slot] = std::make_unique<SlotData>();
    return m_slots[slot]->tfreqs[row][column];
}

QString ReadBuffers::tfreq(int slot, int row, int column) const
{
    const SlotData *d = slot_data(slot);
    // Unlike the non-const overload this never allocates; convert_read_slot relies on that through
    // its const buffers.
    if (!d || row < 0 || row >= kRows || column < 1 || column > 3)
        return QString();
    return d->tfreqs[row][column];
}

QString &ReadBuffers::group(int slot, int g, int field)
{
    // Only fields 0..5 exist; group 101 and beyond are dropped through the scratch entry in the
    // same way.
    if (slot < 0 || slot >= kSlots || g < 0 || g >= kGroups || field < 0 || field > 5) {
        m_scratch.clear();
        return m_scratch;
    }
    if (!m_slots[slot])
        m_slots[slot] = std::make_unique<SlotData>();
    return m_slots[slot]->groups[g][field];
}

QString ReadBuffers::group(int slot, int g, int field) const
{
    const SlotData *d = slot_data(slot);
    if (!d || g < 0 || g >= kGroups || field < 0 || field > 5)
        return QString();
    return d->groups[g][field];
}

void store_sin(ReadBuffers &b, int position, const QStringList &f)
{
    if (position < 0 || position >= ReadBuffers::kPositions)
        return;
    auto &c = b.read_sysdata[position];
    // SIN field numbers and rsysf columns differ: field 9 goes to attenuator (column 6), and
    // fields 6 and 7 go to delay and data_skip. Fields 10 and 11 are each stored twice, once in
    // group_qkeys and sin_field11 and once in the APCO columns.
    c[rsysf::type_word] = rec::field(f, 1);
    c[rsysf::name] = rec::field(f, 2);
    c[rsysf::qkey] = rec::field(f, 3);
    c[rsysf::hold] = rec::field(f, 4);
    c[rsysf::lockout] = rec::field(f, 5);
    c[rsysf::attenuator] = rec::field(f, 9);
    c[rsysf::delay] = rec::field(f, 6);
    c[rsysf::data_skip] = rec::field(f, 7);
    // alert has no SIN source and is emptied on each call.
    c[rsysf::alert].clear();
    c[rsysf::group_qkeys] = rec::field(f, 10); // replaced by the QGL status
    c[rsysf::sin_field11] = rec::field(f, 11);
    c[rsysf::trunk_mode] = rec::field(f, 8);
    c[rsysf::apco_mode] = rec::field(f, 10);
    c[rsysf::apco_threshold] = rec::field(f, 11);
}

void store_trn(ReadBuffers &b, int position, const QStringList &f)
{
    if (position < 0 || position >= ReadBuffers::kPositions)
        return;
    auto &c = b.read_trsdata[position];
    // Columns 1..6 take fields 1..6, and columns 7..17 take fields 9..19, so column 7 gets field
    // 9.
    for (int i = 1; i <= 6; ++i)
        c[i] = rec::field(f, i);
    for (int i = 7; i <= 17; ++i)
        c[i] = rec::field(f, i + 2);
    // These three assignments run after the loops, so they win over whatever the loops put in the
    // same columns.
    c[trsf::alert_tone] = rec::field(f, 7);
    c[trsf::alert_level] = rec::field(f, 8);
    c[trsf::end_tone] = rec::field(f, 20);
}

void store_qgl(ReadBuffers &b, int position, const QStringList &f)
{
    // Out-of-range positions are ignored, because read_sysdata has no scratch entry to absorb the
    // write.
    if (position >= 0 && position < ReadBuffers::kPositions)
        b.read_sysdata[position][rsysf::group_qkeys] = rec::group_keys_from_scanner(rec::status_from_reply(f));
}

void store_qsl(ReadBuffers &b, int position, const QStringList &f)
{
    // Kept as the scanner's raw status; convert_read_slot never reads this column.
    if (position >= 0 && position < ReadBuffers::kPositions)
        b.read_sysdata[position][rsysf::sys_qkeys] = rec::status_from_reply(f);
}

void store_group(ReadBuffers &b, int slot, int g, const QStringList &f)
{
    // Each call goes through group(), which allocates the slot; a g above 100 loses all four
    // fields to scratch.
    b.group(slot, g, grpf::name) = rec::field(f, 2);
    b.group(slot, g, grpf::qkey) = rec::group_qkey_from_scanner(rec::field(f, 3));
    b.group(slot, g, grpf::lockout) = num::text(num::val(rec::field(f, 4)));
    // Marks the group as present in the slot buffer.
    b.group(slot, g, grpf::in_use) = QStringLiteral("1");
}

void store_tfreq(ReadBuffers &b, int slot, int row, const QStringList &f)
{
    const rec::TrunkFreqRow r = rec::trunk_freq_from_tfq(f);
    b.tfreq(slot, row, trkf::freq) = r.freq;
    b.tfreq(slot, row, trkf::name) = r.name;
    b.tfreq(slot, row, trkf::lcn) = r.lcn;
}

void convert_read_slot(const ReadBuffers &b, Image &image, int slot)
{
    // Slot 0 is never converted, and the slot must fit both the buffers and the image.
    if (slot < 1 || slot >= ReadBuffers::kSlots || slot >= Image::kSlots)
        return;
    const int k = b.read_slots[slot];
    // read_slots[slot] is 0 for a slot that was not read, which stops here; census position 0 is
    // never a system.
    if (k <= 0 || k >= ReadBuffers::kPositions)
        return;

    // System parameters.
    const auto &rs = b.read_sysdata[k];
    auto &sd = image.sysdata[slot];
    sd[sysf::name] = rs[rsysf::name];
    sd[sysf::qkey] = rec::sys_qkey_from_scanner(rs[rsysf::qkey]);
    sd[sysf::lockout] = rs[rsysf::lockout];
    sd[sysf::hold] = rs[rsysf::hold];
    sd[sysf::delay] = rs[rsysf::delay];
    sd[sysf::attenuator] = rs[rsysf::attenuator];
    sd[sysf::data_skip] = rs[rsysf::data_skip];
    sd[sysf::alert] = rs[rsysf::alert];
    const int code = rec::type_code_of_word(rs[rsysf::type_word]);
    // An unknown type word gives a negative code, which is stored as 0.
    sd[sysf::type] = QString::number(code < 0 ? 0 : code);
    sd[sysf::cls] = rec::class_of_word(rs[rsysf::type_word]);
    sd[sysf::group_qkeys] = rs[rsysf::group_qkeys];
    const QString mode = rec::sys_mode_from_scanner(rs[rsysf::trunk_mode]);
    // An empty conversion leaves the image's existing trunk mode as it was; the APCO mode below is
    // handled the same way.
    if (!mode.isEmpty())
        sd[sysf::trunk_mode] = mode;
    const QString apco = rec::apco_mode_from_scanner(rs[rsysf::apco_mode]);
    if (!apco.isEmpty())
        sd[sysf::apco_mode] = apco;
    sd[sysf::apco_threshold] = rs[rsysf::apco_threshold];

    // Trunk settings.
    const auto &rt = b.read_trsdata[k];
    auto &td = image.trsdata[slot];
    // Columns id_search..end_tone are copied as-is first; the fleet map, base frequencies and
    // steps are then overwritten with converted values.
    for (int i = trsf::id_search; i <= trsf::end_tone; ++i)
        td[i] = rt[i];
    td[trsf::fleet_map] = rec::fleet_from_scanner(rt[trsf::fleet_map]);
    for (int r = 0; r < trsf::kBaseRows; ++r) {
        const int base = trsf::base_freq(r), step = trsf::base_step(r);
        // Only an 8-character scanner frequency is converted here; other lengths are left as the
        // loop above copied them.
        if (rt[base].size() == 8)
            td[base] = rec::freq_from_scanner(rt[base]);
        td[step] = rec::step_from_scanner(rt[step]);
    }

    // Trunk frequencies: rows the read did not fill become empty.
    for (int r = 0; r < Image::kTrunkRows; ++r)
        for (int c = trkf::freq; c <= trkf::lcn; ++c)
            image.trunkfreqs[slot][r][c] = b.tfreq(slot, r, c);

    // Groups.
    const int last = is_race(sd) ? 99 : 20;
    // Race systems carry groups 0..99 and others 0..20; image groups above that limit keep what
    // they held.
    for (int g = 0; g <= last; ++g)
        for (int f = grpf::name; f <= grpf::in_use; ++f)
            image.groupdata[slot][g][f] = b.group(slot, g, f);
}

void SlotTable::build_free_system_index(const QStringList &tree_keys, int max_systems)
{
    // Only slots up to max_systems are freed, and never any above 500; higher slots keep their
    // state.
    for (int s = 1; s <= max_systems && s <= kMaxSlot; ++s)
        m_taken[s] = 0;
    for (const QString &key : tree_keys) {
        if (!key.contains(QLatin1String("SYSTEM")))
            continue;
        // The number is read from the seventh character on, so a key such as "SYSTEM12" marks slot
        // 12; numbers outside 1..500 are ignored.
        const int n = num::ival(key.mid(6));
        if (n >= 1 && n <= kMaxSlot)
            m_taken[n] = 1;
    }
}

void SlotTable::free_all(int max_systems)
{
    for (int s = 1; s <= max_systems && s <= kMaxSlot; ++s)
        m_taken[s] = 0;
}

int SlotTable::get_index() const
{
    // Searches all of 1..500 regardless of max_systems, so callers check the result against their
    // own limit, as read_dat does.
    for (int s = 1; s <= kMaxSlot; ++s)
        if (m_taken[s] == 0)
            return s;
    return 0;
}

void SlotTable::take(int slot)
{
    if (slot >= 1 && slot <= kMaxSlot)
        m_taken[slot] = 1;
}

bool SlotTable::taken(int slot) const
{
    return slot >= 1 && slot <= kMaxSlot && m_taken[slot] != 0;
}

void SlotTable::release(int slot)
{
    if (slot >= 1 && slot <= kMaxSlot)
        m_taken[slot] = 0;
}

int SlotTable::free_count(int max_systems) const
{
    int n = 0;
    for (int s = 1; s <= max_systems && s <= kMaxSlot; ++s)
        n += m_taken[s] == 0 ? 1 : 0;
    return n;
}
