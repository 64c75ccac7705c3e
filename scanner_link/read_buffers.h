#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

struct Image;

// read_sysdata[position][column]: a system as the census gathered it. The
// columns have a numbering of their own (the lockout is column 5 here, where
// the image keeps it at sysf::lockout = 3); convert_read_slot maps them.
namespace rsysf {
constexpr int type_word = 1;       // SIN field 1: the system type word ("CNV", "M82S", "RACE", ...)
constexpr int name = 2;            // SIN field 2
constexpr int qkey = 3;            // SIN field 3: the system QuickKey as the scanner gives it ("." none)
constexpr int hold = 4;            // SIN field 4
constexpr int lockout = 5;         // SIN field 5
constexpr int attenuator = 6;      // SIN field 9
constexpr int delay = 7;           // SIN field 6
constexpr int data_skip = 8;       // SIN field 7
constexpr int alert = 9;           // always empty
constexpr int group_qkeys = 10;    // SIN field 10, then replaced by the QGL status
constexpr int sin_field11 = 11;    // SIN field 11, kept but converted nowhere
constexpr int trunk_mode = 15;     // SIN field 8 ("AUTO", "FM" or "NFM")
constexpr int apco_mode = 16;      // SIN field 10 ("AUTO", "MAN" or "DFLT")
constexpr int apco_threshold = 17; // SIN field 11
constexpr int sys_qkeys = 18;      // the QSL status, only at the last census position
constexpr int kColumns = 19;       // columns 0..18
} // namespace rsysf

// What a read of scanner memory gathers before it reaches the image. The census
// fills the system and trunk buffers by census position (1 = first system of
// the scanner's chain); the read fills the slot buffers by image slot; Read Data
// converts them into the image after the link window has closed. Whoever runs
// the link owns one of these; nothing here is process-wide.
struct ReadBuffers
{
    static constexpr int kPositions = 401; // census positions 0..400
    static constexpr int kSlots = 401;     // image slots 0..400
    static constexpr int kRows = 201;      // trunk frequency rows 0..200
    static constexpr int kGroups = 101;    // groups 0..100

    using SysColumns = std::array<QString, rsysf::kColumns>; // read_sysdata columns (rsysf)
    using TrsColumns = std::array<QString, 21>; // read_trsdata columns 0..20, in trsdata field order
    using TfreqRow = std::array<QString, 4>;    // columns 1..3 (0 unused)
    using GroupFields = std::array<QString, 6>; // fields 0..5

    ReadBuffers();

    // read_sysdata[position][column], read_trsdata[position][column].
    std::vector<SysColumns> read_sysdata;
    std::vector<TrsColumns> read_trsdata;
    // read_slots[slot]: the census position read into that slot; 0 = not read.
    std::vector<int> read_slots;
    // 0 nothing read; 1 all, replace; 2 all, add; 3 selected, replace; 4 selected, add.
    int read_mode = 0;

    // The slot buffers, made on first use. Out-of-range indexes reach a scratch
    // entry that is never read, so records beyond 200 rows or 100 groups are dropped.
    QString &tfreq(int slot, int row, int column);
    QString tfreq(int slot, int row, int column) const;
    QString &group(int slot, int g, int field);
    QString group(int slot, int g, int field) const;

    // The link window loads: every buffer but read_slots empty.
    void create();
    // A read starts: read_slots all 0; groups 0..20 and rows 0..50 of every slot emptied.
    void start_read();
    // After the conversion: all but read_slots dropped.
    void drop();

private:
    struct SlotData
    {
        std::array<TfreqRow, kRows> tfreqs;
        std::array<GroupFields, kGroups> groups;
    };
    const SlotData *slot_data(int slot) const;
    std::vector<std::unique_ptr<SlotData>> m_slots;
    QString m_scratch;
};

// ---- filling the buffers from replies (fields of proto::reply_fields) ----

// Census: SIN fields into read_sysdata at `position`.
void store_sin(ReadBuffers &b, int position, const QStringList &sin);
// Census: TRN fields into read_trsdata at `position`.
void store_trn(ReadBuffers &b, int position, const QStringList &trn);
// Census: the group QuickKey status (column 10) and, at the last position, the
// system QuickKey status (column 18): field 1 of a two-field reply, else "0".
void store_qgl(ReadBuffers &b, int position, const QStringList &qgl);
void store_qsl(ReadBuffers &b, int position, const QStringList &qsl);
// Read: group g of `slot` from a GIN reply (name, QuickKey, lockout, in use).
void store_group(ReadBuffers &b, int slot, int g, const QStringList &gin);
// Read: trunk frequency row `row` of `slot` from a TFQ reply.
void store_tfreq(ReadBuffers &b, int slot, int row, const QStringList &tfq);

// Read Data: the buffers of one read slot into the image tables (system
// parameters, trunk settings, trunk frequencies, groups). Nothing for a slot
// that was not read or lies beyond the buffers.
void convert_read_slot(const ReadBuffers &b, Image &image, int slot);

// Which image slots are taken, and the slot a read system goes to.
class SlotTable
{
public:
    static constexpr int kMaxSlot = 500;

    // Slots 1..max_systems free, then every slot named by a tree key containing
    // "SYSTEM" (the number after its first six characters) taken.
    void build_free_system_index(const QStringList &tree_keys, int max_systems);
    // A replace read: slots 1..max_systems free.
    void free_all(int max_systems);
    // The lowest free slot 1..500; 0 when none is free.
    int get_index() const;
    void take(int slot);
    // A system that was not read completely gives its slot back.
    void release(int slot);
    bool taken(int slot) const;
    // Free slots among 1..max_systems.
    int free_count(int max_systems) const;

private:
    std::array<int, kMaxSlot + 1> m_taken{};
};
