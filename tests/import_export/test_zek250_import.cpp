/*
 * Tests the ZEK250 bank import. bank_file builds a memory file of ten banks of 100 channel
 * records, then a line holding 1, then ten bank-name lines. import_zek250 turns the banks into
 * systems through a host whose hooks hand out free slots, mark slots as taken, and collect names
 * for autocompletion. init resets the state, the taken set, the names and the messages before each
 * test. The checks cover which slots each bank fills, the data and working files written, refused
 * files, and a file cut short.
 */
#include "core/appstate.h"
#include "core/workfile_paths.h"
#include "import_export/zek250_import.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "support/testenv.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <map>
#include <memory>

namespace {

// A bank file: `used` maps (bank, channel) to its record's first, second, third and ninth items.
struct Channel
{
    QString freq, name, kind, lockout;
};

// Every unused record is written with frequency 0 and an empty name. The header line defaults to
// ZEK250 MEM.
QByteArray bank_file(const std::map<std::pair<int, int>, Channel> &used, const QByteArray &first = "ZEK250 MEM")
{
    QByteArray out = first + "\r\n";
    for (int b = 0; b < 10; ++b)
        for (int c = 0; c < 100; ++c) {
            Channel ch{"0", "", "0", "0"};
            auto it = used.find({b, c});
            if (it != used.end())
                ch = it->second;
            // Each record has fourteen items: frequency, quoted name, kind, five zeros, lockout,
            // and five more zeros.
            out += ch.freq.toLatin1() + ",\"" + ch.name.toLatin1() + "\"," + ch.kind.toLatin1() + ",0,0,0,0,0," +
                   ch.lockout.toLatin1() + ",0,0,0,0,0\r\n";
        }
    out += "1\r\n";
    for (int b = 0; b < 10; ++b)
        out += "BANK" + QByteArray::number(b) + "Bank name " + QByteArray::number(b) + "\r\n";
    return out;
}

// Quoted counts with the first group's count first and the same value for groups 2 to 20.
QString counts_line(const QString &first, const QString &rest)
{
    QString s = QStringLiteral("C,\"") + first + QLatin1Char('"');
    for (int g = 2; g <= 20; ++g)
        s += QStringLiteral(",\"") + rest + QLatin1Char('"');
    return s;
}

} // namespace

class TestZek250Import : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        st = env.make_state();
        taken.clear();
        names.clear();
        boxes.clear();
        // Returns the first slot not in taken, or 0 when every slot up to max_systems is taken.
        host.free_system_index = [this] {
            for (int s = 1; s <= st->max_systems(); ++s)
                if (!taken.contains(s))
                    return s;
            return 0;
        };
        host.add_system_nodes = [this](int slot) { taken.insert(slot); };
        host.add_autocomplete = [this](const QString &n) { names << n; };
    }
    void banks_become_systems();
    void refused_files();

private:
    QString write_file(const QByteArray &bytes)
    {
        const QString path = env.root() + QStringLiteral("/banks.mem");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        return path;
    }

    TestEnv env;
    std::unique_ptr<AppState> st;
    ui::ScriptedService boxes;
    Zek250Host host;
    QSet<int> taken;
    QStringList names;
};

void TestZek250Import::banks_become_systems()
{
    // The free-slot hook skips slot 2 while looking for a slot.
    taken.insert(2); // slot 2 holds a system already
    const QString path = write_file(bank_file({
        {{0, 0}, {"154.2500", "Fire", "0", "1"}},
        {{0, 5}, {"851.0125", "Ctl", "1", "0"}},
        {{0, 7}, {"155.1000", "EMS", "2", "0"}}, // an unknown kind counts as a channel
        {{2, 99}, {"462.5625", "FRS 1", "0", "0"}},
    }));
    QVERIFY(import_zek250(*st, path, host));
    QVERIFY(boxes.shown.isEmpty());

    // Bank 0: conventional system in slot 1, trunk system in slot 3; bank 2 in slot 4.
    QCOMPARE(taken, (QSet<int>{1, 2, 3, 4}));
    QCOMPARE(st->image.sysdata[1][1], QStringLiteral("Bank name 0"));
    QCOMPARE(st->image.sysdata[1][10], QStringLiteral("0"));
    QCOMPARE(st->image.groupdata[1][1][1], QStringLiteral("Bank name 0"));
    // Field 5 is 1 for the group that holds channels and 0 for the empty group 2.
    QCOMPARE(st->image.groupdata[1][1][5], QStringLiteral("1"));
    QCOMPARE(st->image.groupdata[1][2][5], QStringLiteral("0"));
    QCOMPARE(st->image.sysdata[3][11], QStringLiteral("2"));
    QCOMPARE(st->image.trunkfreqs[3][1][1], QStringLiteral("851.0125"));
    QVERIFY(st->image.trunkfreqs[3][2][1].isEmpty());
    QCOMPARE(st->image.sysdata[4][1], QStringLiteral("Bank name 2"));

    // The first line gives 100, then 10 for every other group. The second counts Fire and EMS in
    // group 1, while the kind 1 record went to the trunk system instead. Fire's lockout 1 is
    // written as On.
    QCOMPARE(read_text_lines(channel_workfile(*st, 1)),
             (QStringList{counts_line("100", "10"), counts_line("2", "0"),
                          "CHN,\"154.2500\",\"Fire\",\"On\",\"Off\",\"Off\",\"Off\",\"Off\",\"Off\",\"Auto\",\"Auto\","
                          "\"\",\"\"",
                          "CHN,\"155.1000\",\"EMS\",\"Off\",\"Off\",\"Off\",\"Off\",\"Off\",\"Off\",\"Auto\",\"Auto\","
                          "\"\",\"\""}));
    // Bank 2's only channel, record 99, is counted in group 1, so channels are packed rather than
    // placed by their record number.
    QCOMPARE(read_text_lines(channel_workfile(*st, 4)).at(1), counts_line("1", "0"));
    QVERIFY(read_text_lines(channel_workfile(*st, 3)).at(0).startsWith(QLatin1String("T,")));
    // Names reach autocompletion in file order, the kind 1 record included.
    QCOMPARE(names, (QStringList{"Fire", "Ctl", "EMS", "FRS 1"}));
}

void TestZek250Import::refused_files()
{
    // A missing file fails without any message.
    QVERIFY(!import_zek250(*st, env.root() + QStringLiteral("/none.mem"), host));
    QVERIFY(boxes.shown.isEmpty());

    const QString path = write_file(bank_file({{{0, 0}, {"154.25", "A", "0", "0"}}}, "ZEK396 MEM"));
    QVERIFY(!import_zek250(*st, path, host));
    // A wrong header line is refused with a message.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("File is not ZEK250 format file")});

    // A bank file is a few hundred kilobytes: one of 17 MB is refused before it is read.
    boxes.clear();
    const QString big = write_file(bank_file({{{0, 0}, {"154.25", "A", "0", "0"}}}));
    {
        QFile f(big);
        // The padded file keeps a valid header, so only its size can cause the refusal.
        QVERIFY(f.resize(17 * 1024 * 1024));
    }
    QVERIFY(!import_zek250(*st, big, host));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("File is not ZEK250 format file (too large): ") + big});
    QVERIFY(taken.isEmpty());
    QVERIFY(taken.isEmpty());

    // A file cut short gives no crash and only what it holds.
    boxes.clear();
    // The first 200 bytes hold the header, record 0 and a few empty records. Slot 1 gets two count
    // lines and one CHN row.
    const QString cut = write_file(bank_file({{{0, 0}, {"154.25", "A", "0", "0"}}}).left(200));
    QVERIFY(import_zek250(*st, cut, host));
    QCOMPARE(taken, QSet<int>{1});
    QCOMPARE(read_text_lines(channel_workfile(*st, 1)).size(), 3);
}

QTEST_MAIN(TestZek250Import)
#include "test_zek250_import.moc"
