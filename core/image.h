#pragma once
#include <QString>
#include <array>
#include <memory>
#include <vector>

// A table with one large record per system slot, built when a slot is first
// written: a slot never used costs one pointer. Reading a slot that was never
// built gives an empty record without building it.
template <class Record>
class LazySlots
{
public:
    LazySlots() = default;
    LazySlots(const LazySlots &o) { *this = o; }
    LazySlots(LazySlots &&) noexcept = default;
    LazySlots &operator=(LazySlots &&) noexcept = default;
    LazySlots &operator=(const LazySlots &o)
    {
        if (this == &o)
            return *this;
        m_slots.clear();
        m_slots.resize(o.m_slots.size());
        for (size_t i = 0; i < o.m_slots.size(); ++i)
            if (o.m_slots[i])
                m_slots[i] = std::make_unique<Record>(*o.m_slots[i]);
        return *this;
    }

    Record &operator[](size_t slot)
    {
        std::unique_ptr<Record> &p = m_slots[slot];
        if (!p)
            p = std::make_unique<Record>();
        return *p;
    }
    const Record &operator[](size_t slot) const
    {
        const std::unique_ptr<Record> &p = m_slots[slot];
        return p ? *p : empty();
    }
    size_t size() const { return m_slots.size(); }
    // Equal when every slot holds the same record (a slot never built holds an empty one).
    friend bool operator==(const LazySlots &a, const LazySlots &b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if ((a.built(i) || b.built(i)) && !(a[i] == b[i]))
                return false;
        return true;
    }
    bool built(size_t slot) const { return slot < m_slots.size() && m_slots[slot] != nullptr; }
    // n empty slots; every record built so far is dropped.
    void reset(size_t n)
    {
        m_slots.clear();
        m_slots.resize(n);
    }

private:
    static const Record &empty()
    {
        static const Record e{};
        return e;
    }
    std::vector<std::unique_ptr<Record>> m_slots;
};

// The scanner image: the program's copy of everything the scanner holds per
// system, in tables indexed by system slot. Every field is text; numbers and
// flags are stored as their decimal text, a field never set is empty.
// Slots are 1..max_systems; the tables are sized for slots 0..500. The field
// numbers of the records are named in core/image_fields.h.
struct Image
{
    static constexpr int kSlots = 501;       // 0..500
    static constexpr int kSysFields = 21;    // 0..20
    static constexpr int kTrsFields = 21;    // 0..20
    static constexpr int kBandFields = 25;   // 0..24
    static constexpr int kGroups = 101;      // 0..100
    static constexpr int kGroupFields = 6;   // 0..5
    static constexpr int kTrunkRows = 201;   // 0..200
    static constexpr int kTrunkCols = 6;     // 0..5

    using SysRecord = std::array<QString, kSysFields>;
    using TrsRecord = std::array<QString, kTrsFields>;
    using BandRecord = std::array<QString, kBandFields>;
    using GroupRecord = std::array<QString, kGroupFields>;
    using TrunkRow = std::array<QString, kTrunkCols>;

    Image();

    // sysdata[slot][field]: system settings (sysf::name, sysf::type, sysf::cls, ...).
    LazySlots<SysRecord> sysdata;
    // trsdata[slot][field]: trunk settings (trsf::).
    LazySlots<TrsRecord> trsdata;
    // bandplan[slot][field]: Motorola custom band plan, row r at fields 4r+1..4r+4 (bandf::).
    LazySlots<BandRecord> bandplan;
    // trunkfreqs[slot][row][col]: rows 1..200 of frequency, name, LCN and two carried columns (trkf::).
    LazySlots<std::array<TrunkRow, kTrunkRows>> trunkfreqs;
    // groupdata[slot][group][field]: groups 1..20 (cars 1..99 in a race system) (grpf::).
    LazySlots<std::array<GroupRecord, kGroups>> groupdata;
    // memfiles[slot][0]: path of the system file; [1]: "1" after a normal Quick Save.
    std::vector<std::array<QString, 2>> memfiles;
    std::vector<int> sys_modified;
    // One character per system quick key 0..99: "1" on, "2" off, "0" unused.
    QString sysqkeys;
    // Counts up whenever a slot is emptied (clear_system, reset), so that a
    // slot remembered earlier can tell that it no longer holds the same system.
    std::vector<unsigned> generation;

    // Empties every table (full dimensions kept) and sets every quick key on.
    void reset();
    static bool valid_slot(int slot) { return slot >= 0 && slot < kSlots; }
};

// Default custom band plan of a new system: rows 0 and 1 of the plan.
extern const char *const kDefaultBandplan[8];
