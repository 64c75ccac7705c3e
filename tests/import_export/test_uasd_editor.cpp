// The channel editor's UASD batch import with the importer hooked in as the
// main window hooks it.
#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "core/system_tree.h"
#include "core/workfile_paths.h"
#include "import_export/uasd_import.h"
#include "platform/textfile.h"
#include "platform/ui_service.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestUasdEditor : public QObject
{
    Q_OBJECT
private slots:
    void batch_import_skips_a_broken_file();
};

void TestUasdEditor::batch_import_skips_a_broken_file()
{
    TestEnv env;
    ui::ScriptedService boxes;
    auto st = env.make_state();
    // System 1 is current and has a name and two settings, so the form has a working system when
    // the batch starts.
    st->cur_syst = st->prev_syst = 1;
    st->image.sysdata[1][1] = QStringLiteral("County");
    st->image.sysdata[1][10] = QStringLiteral("0");
    st->image.sysdata[1][11] = QStringLiteral("1");
    st->dirs.uasddir = env.root() + QStringLiteral("/uasd");
    QVERIFY(QDir().mkpath(st->dirs.uasddir));
    auto put = [&](const QString &name, const QByteArray &bytes) {
        QFile f(st->dirs.uasddir + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // Three files in one folder: a conventional system, a file with no system line, and a system
    // of type LTR whose last item is a point.
    put(QStringLiteral("a.usd"), "SystemCT,CNV,\"Alpha\",1\r\nCGroup,\"G\"\r\n"
                                 "Channel,\"Ch\",04601250,x,FM,NONE,x,,,x,,\r\n");
    put(QStringLiteral("b.usd"), "garbage\r\n");
    put(QStringLiteral("c.usd"), "SystemCT,LTR,\"Gamma\",.\r\nTGroup,\"T\"\r\nTGID,\"x\",00-001,,,\r\n");

    FormFreq form(*st);
    QStringList keys{tree::system_key(1)};
    QList<int> opened;
    FreqHost h;
    // The hooks model the system tree as a key list. A new slot is the first free index among
    // those keys, and adding a node appends its key.
    h.free_system_index = [&] { return tree::free_system_index(keys, st->max_systems()); };
    h.has_system_node = [&](int slot) { return keys.contains(tree::system_key(slot)); };
    h.add_tree_node = [&](const QString &, const QString &key, const QString &, int, int) { keys << key; };
    h.open_system_params = [&](int slot) { opened << slot; };
    // The hook-up line of the main window.
    h.import_uasd = [&st, add = h.add_tree_node](const QString &p, int s) { return run_import_uasd(*st, p, s, add); };
    form.set_host(h);
    // An unsaved edit in system 1's first table, looked for in its working file at the end.
    form.memtabel(0).set_text(1, 1, QStringLiteral("155.0000"));

    // The single Yes answers the first box. The second box is the error for b.usd, which needs no
    // answer.
    boxes.answers = {ui::Answer::Yes};
    form.imp_uasdbatch_Click();

    // b.usd takes no slot, so a.usd and c.usd land in slots 2 and 3, and the parameters of each
    // new system are opened.
    QCOMPARE(keys, (QStringList{"SYSTEM1", "SYSTEM2", "SYSTEM3"}));
    QCOMPARE(opened, (QList<int>{2, 3}));
    QCOMPARE(st->image.sysdata[2][1], QStringLiteral("Alpha"));
    QCOMPARE(st->image.sysdata[3][1], QStringLiteral("Gamma"));
    QCOMPARE(st->image.sysdata[3][10], QStringLiteral("11"));
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(boxes.texts().at(1),
             QStringLiteral("Not a UASD system file (no system line): ") + st->dirs.uasddir + QStringLiteral("/b.usd"));
    // The current system's edits reached its working file first.
    QVERIFY(read_text_lines(channel_workfile(*st, 1)).join(QLatin1Char('\n')).contains(QLatin1String("155.0000")));
    // The third line of slot 3's working file is the first CHN row, made from c.usd's TGID line.
    QCOMPARE(read_text_lines(channel_workfile(*st, 3)).at(2),
             QStringLiteral("CHN,\"00-001\",\"x\",\"Off\",\"\",\"\",\"\",\"\""));
}

QTEST_MAIN(TestUasdEditor)
#include "test_uasd_editor.moc"
