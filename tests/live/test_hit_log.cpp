// The virtual control's hit logger pages against the scanner simulator at a
// scaled clock: scripted hits into the history grid, the event log and
// loggrid.ini, the history again after reopening, the emergency volume, and
// an event log that cannot be written.
#include "core/appstate.h"
#include "live/lcd396.h"
#include "live_window_rig.h"
#include "platform/settings_store.h"
#include "platform/textfile.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "scanner_link/hit_history.h"
#include "scanner_link/sim_process.h"
#include "support/testenv.h"
#include "support/wait_until.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(14, 5, 9));

const QString kTalkgroupHit[] = {QStringLiteral("STS,111111,SCAN,,Metro,,Police,,,,,,,,,0"),
                                 QStringLiteral("GLG,01-234,FM,,0,Metro,Police,Car \"5\",,0"),
                                 QStringLiteral("WIN,0,08510125")};
const QString kConventionalHit[] = {QStringLiteral("STS,111111,SCAN,,County,,Fire,,,,,,,,,0"),
                                    QStringLiteral("GLG,01544300,NFM,,76,County,Fire,Dispatch,,0")};
// Scanning, squelch closed: the GLG reply is the empty one. The frequency
// line stays on the trunk's frequency, so a talkgroup hit finds it there.
const QString kQuiet[] = {QStringLiteral("STS,011000,,,    SCANNING    ,,,,,,,,,,,1"), QStringLiteral("WIN,0,08510125")};

// `times` copies of a frame as simulator arguments, so the scanner stays on
// it for as many poll cycles.
template <size_t N> QStringList frames(const QString (&lines)[N], int times)
{
    QStringList args;
    for (int i = 0; i < times; ++i)
        for (const QString &l : lines)
            args << QStringLiteral("--frame") << l;
    return args;
}
QStringList quiet(int times) { return frames(kQuiet, times); }

struct Rig : LiveWindowRig
{
    bool close()
    {
        win->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return win.isNull();
    }
    // Every frame of the script shown.
    bool played(int timeout_ms = 20000)
    {
        return wait_until(
            [&] {
                const QString s = sim->control(QStringLiteral("live status"));
                const QRegularExpression re(QStringLiteral("frame=(\\d+) frames=(\\d+)"));
                const auto m = re.match(s);
                return m.hasMatch() && m.captured(1) == m.captured(2);
            },
            timeout_ms);
    }
    // Grid rows while used: columns 0..7 and '|' between.
    QStringList grid_rows() const
    {
        auto *g = child<QTableWidget>(QStringLiteral("loggrid"));
        QStringList out;
        for (int r = 0; r < g->rowCount() && !g->item(r, 0)->text().isEmpty(); ++r) {
            QStringList cells;
            for (int c = 0; c <= 7; ++c)
                cells << g->item(r, c)->text();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QString settings_file(const QString &name) const { return QDir(st->dirs.settings_dir).filePath(name); }
};

QStringList lines_of(const QString &path)
{
    bool ok = false;
    return read_text_lines(path, &ok);
}

} // namespace

class TestHitLog : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        timing::set_scale(0.01);
        timing::set_clock([] { return kNow; });
    }
    void cleanup()
    {
        timing::set_scale(1.0);
        timing::set_clock({});
    }
    void hits_into_grid_log_and_loggrid();
    void emergency_talkgroup_raises_the_volume();
    void unwritable_log_folder();
};

void TestHitLog::hits_into_grid_log_and_loggrid()
{
    Rig r;
    const QString log = QDir(r.env.root()).filePath(QStringLiteral("events.csv"));
    r.st->settings->save_setting(QStringLiteral("VC396option2"), QStringLiteral("1"));
    r.st->settings->save_setting(QStringLiteral("VC396option7"), log);
    QVERIFY(r.start(quiet(2) + frames(kTalkgroupHit, 15) + quiet(15) + frames(kTalkgroupHit, 15) + quiet(15) +
                    frames(kConventionalHit, 15) + quiet(3)));
    QVERIFY(r.child<QCheckBox>(QStringLiteral("log_to_file"))->isChecked());
    QVERIFY(r.played());
    const QStringList expected{"LOG|County/Fire|0154.4300||C100.0|1|Dispatch|NFM",
                               "LOG|Metro/Police|851.0125|01-234||2|Car 5|FM"};
    wait_until([&] { return r.grid_rows() == expected; }, 5000);
    QCOMPARE(r.grid_rows(), expected);
    QVERIFY(r.boxes.shown.isEmpty());

    // "Save History": ".csv" added to a name without one.
    const QString saved = QDir(r.env.root()).filePath(QStringLiteral("hits"));
    r.boxes.file_answers << saved;
    r.child<QPushButton>(QStringLiteral("save_history"))->click();
    const QStringList csv = lines_of(saved + QStringLiteral(".csv"));
    QCOMPARE(csv.size(), hitlog::kRows + 2);
    QCOMPARE(csv.at(3), QStringLiteral("LOG,Metro/Police,851.0125,01-234,,2,Car 5,FM,14:05:09,03-07-2026,"));

    QVERIFY(r.close());
    QCOMPARE(lines_of(log),
             (QStringList{"ZEKsoftware,Vurel, The Netherlands", "INFO,SYSTEM,FR,ID,SUB,COUNT,NAME,MODE,TIME,DATE",
                          "LOG,Metro/Police,851.0125,01-234,,1,Car 5,FM,14:05:09,03-07-2026",
                          "LOG,Metro/Police,851.0125,01-234,,2,Car 5,FM,14:05:09,03-07-2026",
                          "LOG,County/Fire,0154.4300,,C100.0,1,Dispatch,NFM,14:05:09,03-07-2026"}));
    const QStringList grid_file = lines_of(r.settings_file(QStringLiteral("loggrid.ini")));
    QCOMPARE(grid_file.size(), hitlog::kRows);
    QCOMPARE(grid_file.at(1), QStringLiteral("\"LOG\",\"Metro/Police\",\"851.0125\",\"01-234\",\"\",\"2\",\"Car 5\","
                                             "\"FM\",\"14:05:09\",\"03-07-2026\""));
    QCOMPARE(r.st->settings->get_setting(QStringLiteral("VC396option2"), QStringLiteral("-x")), QStringLiteral("1"));

    // Reopened: the history is there again and the next hit counts on.
    r.st->vc_closing = 0;
    r.sim->control(QStringLiteral("live frame ") + kTalkgroupHit[0]);
    r.sim->control(QStringLiteral("live frame ") + kTalkgroupHit[1]);
    r.sim->control(QStringLiteral("live frame ") + kTalkgroupHit[2]);
    r.open();
    QCOMPARE(r.grid_rows().value(1), expected.at(1));
    QVERIFY(wait_until([&] { return r.grid_rows().value(0) == "LOG|Metro/Police|851.0125|01-234||3|Car 5|FM"; },
                       10000));
    QCOMPARE(r.grid_rows().size(), 2);

    // "Clear History" empties the grid and deletes the file; closing writes empty rows.
    r.child<QPushButton>(QStringLiteral("clear_history"))->click();
    QVERIFY(r.grid_rows().isEmpty());
    QVERIFY(!QFile::exists(r.settings_file(QStringLiteral("loggrid.ini"))));
    QVERIFY(r.close());
    r.st->vc_closing = 0;
    r.open();
    QVERIFY(r.grid_rows().isEmpty());
}

void TestHitLog::emergency_talkgroup_raises_the_volume()
{
    Rig r;
    QVERIFY(write_text_lines(r.settings_file(QStringLiteral("tgidemer.ini")), {"01-234"}));
    QVERIFY(write_text_lines(r.settings_file(QStringLiteral("freqemer.ini")), {"0154.4300"}));
    r.st->settings->save_setting(QStringLiteral("VC396option4"), QStringLiteral("9")); // level 10
    // Long enough on the talkgroup for the long cycle's VOL poll to ask while raised.
    QVERIFY(r.start(quiet(2) + frames(kTalkgroupHit, 40) + quiet(5) + frames(kConventionalHit, 10) + quiet(5)));
    QCOMPARE(r.child<QListWidget>(QStringLiteral("tgid_list"))->count(), 1);
    QCOMPARE(r.child<QListWidget>(QStringLiteral("freq_list"))->count(), 1);
    QVERIFY(r.played(30000));
    QVERIFY(wait_until([&] { return r.win->link().poll_count() > 8; }, 20000));

    QStringList volume_commands;
    bool asked_while_raised = false;
    for (const QString &l : r.sim->received()) {
        if (l.startsWith(QLatin1String("VOL,")))
            volume_commands << l;
        else if (l == QLatin1String("VOL") && volume_commands.size() == 1)
            asked_while_raised = true;
    }
    // Raised once, put back to the level from before; the listed frequency does nothing.
    QCOMPARE(volume_commands, (QStringList{"VOL, 10", "VOL,3"}));
    QVERIFY(asked_while_raised);
    QVERIFY(r.sim->control(QStringLiteral("live status")).contains(QLatin1String("volume=3")));

    // The talkgroup box keeps only what an ID holds; Enter adds it.
    r.child<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(3);
    auto *box = r.child<QLineEdit>(QStringLiteral("tgid_text"));
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("12a3"));
    QCOMPARE(box->text(), QStringLiteral("123"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(r.child<QListWidget>(QStringLiteral("tgid_list"))->count(), 2);
    QVERIFY(box->text().isEmpty());
    QVERIFY(r.close());
    QCOMPARE(lines_of(r.settings_file(QStringLiteral("tgidemer.ini"))), (QStringList{"01-234", "123"}));
    QCOMPARE(lines_of(r.settings_file(QStringLiteral("freqemer.ini"))), QStringList{"0154.4300"});
}

void TestHitLog::unwritable_log_folder()
{
    Rig r;
    QFile not_a_folder(QDir(r.env.root()).filePath(QStringLiteral("plain")));
    QVERIFY(not_a_folder.open(QIODevice::WriteOnly));
    not_a_folder.close();
    r.st->settings->save_setting(QStringLiteral("VC396option2"), QStringLiteral("1"));
    r.st->settings->save_setting(QStringLiteral("VC396option7"), not_a_folder.fileName() + QStringLiteral("/log.csv"));
    QVERIFY(r.start(quiet(2) + frames(kTalkgroupHit, 15) + quiet(3)));

    // One message, logging unticked; the poll and the history go on.
    QCOMPARE(r.boxes.shown.size(), 1);
    QVERIFY(r.boxes.last_text().contains(QLatin1String("log.csv")));
    auto *to_file = r.child<QCheckBox>(QStringLiteral("log_to_file"));
    QVERIFY(!to_file->isChecked());
    QVERIFY(r.played());
    QVERIFY(wait_until([&] { return r.grid_rows().size() == 1; }, 20000));
    QCOMPARE(r.grid_rows().at(0), QStringLiteral("LOG|Metro/Police|851.0125|01-234||1|Car 5|FM"));
    QCOMPARE(r.boxes.shown.size(), 1);
    QVERIFY(r.win->link().polling());

    // Ticking it again tries again, and says so again; Space ticks a
    // focused box without reaching the scanner as its SCAN key.
    r.child<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
    to_file->setFocus();
    QTest::keyClick(to_file, Qt::Key_Space);
    QVERIFY(!to_file->isChecked());
    QCOMPARE(r.boxes.shown.size(), 2);
    QVERIFY(!r.sim->received().contains(QStringLiteral("KEY,S,P")));
    QVERIFY(r.close());
    QCOMPARE(r.st->settings->get_setting(QStringLiteral("VC396option2"), QStringLiteral("-x")), QStringLiteral("0"));
}

QTEST_MAIN(TestHitLog)
#include "test_hit_log.moc"
