/*
 * Imports a ZEK250 bank file, read item by item through ItemReader. The first line must contain
 * "ZEK250". It is followed by 10 banks of 100 records of 14 items each, one further item, and then
 * one name line per bank. Each bank with channels gets a conventional system and each bank with
 * trunk frequencies gets a trunk system; once no free slot is left, no later system is made. A
 * second pass writes each conventional system's working file from group 1, stores the trunk
 * frequencies and creates the trunk system's channel file.
 */
#include "import_export/zek250_import.h"

#include "core/appstate.h"
#include "core/channel_workfile.h"
#include "core/image_fields.h"
#include "core/image_ops.h"
#include "core/item_reader.h"
#include "core/numtext.h"
#include "core/workfile_paths.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace {

constexpr int kBanks = 10;
constexpr int kChannels = 100;
constexpr int kItems = 14;
constexpr int kTrunkRows = 49;
// Refuses files larger than this before they are read.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// A record counts as used when its frequency value is above zero.
struct Record
{
    QString freq, name;
    bool used = false, trunk = false, lockout = false;
};

// A slot of 0 means the bank got no system of that kind.
struct Bank
{
    std::array<Record, kChannels> records;
    QString name;
    int conventional = 0, trunk = 0;
    int conv_slot = 0, trunk_slot = 0;
};

// Creates the folder first; the caller ignores the returned result.
bool write_lines(const QString &path, const QStringList &lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return write_scratch_lines(path, lines);
}

// Returns 0 when the host has no free_system_index callback or gives an out-of-range slot. The
// bank name, trimmed and cut to 16 characters, replaces the system and group 1 names only when it
// is not empty.
int new_system(AppState &st, const Zek250Host &host, const Bank &bank, SystemKind kind)
{
    const int slot = host.free_system_index ? host.free_system_index() : 0;
    if (slot < 1 || slot > st.max_systems())
        return 0;
    clear_system(st, slot);
    add_system(st, QStringLiteral("Bank"), 1, slot, kind);
    const QString name = bank.name.trimmed().left(16);
    if (!name.isEmpty()) {
        st.image.sysdata[slot][sysf::name] = name;
        st.image.groupdata[slot][1][grpf::name] = name;
    }
    if (host.add_system_nodes)
        host.add_system_nodes(slot);
    return slot;
}

} // namespace

bool import_zek250(AppState &st, const QString &path, const Zek250Host &host, QWidget *parent)
{
    const QFileInfo info(path);
    if (info.size() > kMaxFileBytes) {
        // Refused before it is read: a bank file is a few hundred kilobytes.
        ui::msgbox(QStringLiteral("File is not ZEK250 format file (too large): ") + path, ui::Buttons::Ok,
                   ui::Icon::None, QString(), parent);
        return false;
    }
    ItemReader in;
    // A missing or unopenable file returns false without a message.
    if (!info.exists() || !in.open(path))
        return false;
    if (info.size() > kMaxFileBytes || !in.line().contains(QLatin1String("ZEK250"))) {
        ui::msgbox(QStringLiteral("File is not ZEK250 format file"), ui::Buttons::Ok, ui::Icon::None, QString(), parent);
        return false;
    }

    std::array<Bank, kBanks> banks;
    for (Bank &bank : banks) {
        for (Record &rec : bank.records) {
            // All 14 items are read to keep the reader in step. Only item 0 (frequency), 1 (name),
            // 2 (trunk flag) and 8 (lockout) are used.
            QString items[kItems];
            for (QString &item : items)
                item = in.item();
            rec.freq = items[0];
            rec.name = items[1];
            rec.used = num::val(rec.freq) > 0;
            // Every used record that is not a trunk frequency is a channel, so
            // that the count announced in the working file matches its lines.
            rec.trunk = rec.used && num::val(items[2]) == 1;
            rec.lockout = num::val(items[8]) == 1;
            if (rec.trunk)
                ++bank.trunk;
            else if (rec.used)
                ++bank.conventional;
        }
    }
    // One item between the records and the bank names is read and dropped.
    in.item();
    for (Bank &bank : banks)
        bank.name = in.line().mid(5);

    bool out_of_slots = false;
    for (Bank &bank : banks) {
        // Once any system gets no slot, later systems are skipped. A bank can then keep its
        // conventional system without its trunk one.
        if (bank.conventional > 0 && !out_of_slots) {
            bank.conv_slot = new_system(st, host, bank, SystemKind::Conventional);
            out_of_slots = bank.conv_slot == 0;
        }
        if (bank.trunk > 0 && !out_of_slots) {
            bank.trunk_slot = new_system(st, host, bank, SystemKind::Trunk);
            out_of_slots = bank.trunk_slot == 0;
        }
    }

    for (const Bank &bank : banks) {
        CarriedGroups carried;
        for (int g = 1; g <= 20; ++g)
            carried.groups[g].rows = g == 1 ? kChannels : 10;
        int trunk_row = 0;
        for (const Record &rec : bank.records) {
            // Every non-blank name goes to autocomplete, including names from unused records and
            // banks with no slot.
            if (host.add_autocomplete && !rec.name.trimmed().isEmpty())
                host.add_autocomplete(rec.name);
            if (!rec.used)
                continue;
            if (rec.trunk) {
                // The row counter advances only when the bank has a trunk slot; frequencies past
                // row 49 are dropped.
                if (bank.trunk_slot && ++trunk_row <= kTrunkRows)
                    st.image.trunkfreqs[bank.trunk_slot][trunk_row][trkf::freq] = rec.freq;
            } else if (bank.conv_slot) {
                const QString lockout = rec.lockout ? QStringLiteral("On") : QStringLiteral("Off");
                const QString off = QStringLiteral("Off"), autom = QStringLiteral("Auto");
                // Twelve cells; apart from frequency, name and lockout, all values are the fixed
                // "Off" and "Auto".
                carried.groups[1].lines.push_back(
                    {rec.freq, rec.name, lockout, off, off, off, off, off, autom, autom, QString(), QString()});
            }
        }
        if (bank.conv_slot) {
            WorkfileSource src;
            src.syst_class = 0;
            src.carried = &carried;
            write_lines(channel_workfile(st, bank.conv_slot), compose_channel_workfile(src));
        }
        if (bank.trunk_slot)
            new_channelfile(st, bank.trunk_slot, 10, 1, 1);
    }
    // The message appears once after all banks are done, and the import still returns true.
    if (out_of_slots)
        ui::msgbox(QStringLiteral("No free system slot: not every bank was imported."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QString(), parent);
    return true;
}
