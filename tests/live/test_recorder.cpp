// Voice-activated recorder: names and folders of recordings from scripted
// hits, the wave files, stop during a recording, a failed sound input tried
// again, and the panel the live window hosts.
#include "core/recorder.h"
#include "live/recorder_panel.h"
#include "platform/settings_store.h"
#include "platform/timing.h"
#include "platform/ui_service.h"
#include "support/testenv.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

using recorder::Hit;
using recorder::Recorder;

namespace {

// A sound input that records a fixed pattern: `chunk` bytes per take().
class FakeCapture : public audio::CaptureDevice
{
public:
    // Recorder owns the device through a unique_ptr, so the test keeps this block through a
    // shared_ptr to switch failure on and off and to see what the device was asked to do after
    // handing the device over.
    struct Shared
    {
        bool fail = false;
        // Counted before the failure check, so failed attempts count as well as successful ones.
        int starts = 0;
        bool running = false;
        audio::Format format;
    };
    explicit FakeCapture(std::shared_ptr<Shared> s) : m_s(std::move(s)) {}
    // On failure the reason goes into *error and running stays false, so take() gives nothing; the
    // message is what the recorder passes on in its failed signal.
    bool start(const audio::Format &f, QString *error) override
    {
        ++m_s->starts;
        if (m_s->fail) {
            *error = QStringLiteral("no sound input on this machine");
            return false;
        }
        m_s->format = f;
        m_s->running = true;
        return true;
    }
    // 100 bytes of 'a' per call while running and an empty array otherwise, so the amount recorded
    // depends only on how often the recorder takes.
    QByteArray take() override { return m_s->running ? QByteArray(100, 'a') : QByteArray(); }
    // Clearing running is what stop_during_recording checks to see that the recorder let go of the
    // input.
    void stop() override { m_s->running = false; }

private:
    std::shared_ptr<Shared> m_s;
};

// Every time falls on one fixed day, so the day part of each expected name is the same in every
// row; the pattern needs two digits per field.
QDateTime at(const char *hms) { return QDateTime(QDate(2008, 12, 31), QTime::fromString(QLatin1String(hms), QStringLiteral("HH:mm:ss"))); }

struct Rig
{
    TestEnv env;
    std::shared_ptr<FakeCapture::Shared> dev = std::make_shared<FakeCapture::Shared>();
    QString root = env.root() + QStringLiteral("/rec");
    QString log = env.root() + QStringLiteral("/work/log/recorderlog.txt");
    // Declared after dev, root and log, which are initialised in declaration order and so are
    // ready when the recorder is built.
    Recorder rec{std::make_unique<FakeCapture>(dev), root, log};
    QStringList failures;
    QDateTime now = at("14:05:09");

    Rig()
    {
        // The recorder reads the time through this clock, so assigning `now` moves its time; the
        // destructor puts the default clock back for later tests.
        timing::set_clock([this] { return now; });
        QObject::connect(&rec, &Recorder::failed, [this](const QString &m) { failures << m; });
    }
    ~Rig() { timing::set_clock({}); }

    // Squelch opens on `h` at 14:05:09, closes, and the save delay ends at 14:05:31.
    QString record(const Hit &h)
    {
        // The opening time gives the "s_140509" part of long names.
        now = at("14:05:09");
        rec.set_hit(h);
        // Busy followed by a trigger tick starts a recording; clearing busy and ticking again
        // closes it, and only the save delay tick at the later time saves it, which gives
        // "e_140531" and the short name's "140531".
        rec.set_busy(true);
        rec.trigger_tick();
        rec.set_busy(false);
        rec.trigger_tick();
        now = at("14:05:31");
        rec.save_delay_tick();
        // Empty if nothing was saved.
        return rec.last_saved();
    }
    // Relative to the recording root, so the expected names do not depend on the temporary test
    // folder.
    QString relative(const QString &path) const { return QDir(root).relativeFilePath(path); }
};

// Fields go in the order ID, frequency, system, group, name and the last one, which is "0" here
// and puts no "sub" part in the long name.
Hit conv() { return {QString(), QStringLiteral("0154.4300"), QStringLiteral("County Fire"), QStringLiteral("Dispatch"), QStringLiteral("FD Main"), QStringLiteral("0")}; }

} // namespace

// Needed for QTest::addColumn<Hit> to accept the type.
Q_DECLARE_METATYPE(recorder::Hit)

class TestRecorder : public QObject
{
    Q_OBJECT
private slots:
    // Shrinks the recorder's timers, which the panel test relies on to reach RECORDING quickly.
    void init() { timing::set_scale(0.01); }
    void names_and_folders_data();
    void names_and_folders();
    void wave_file_and_no_overwrite();
    void stop_during_recording();
    void failed_input_tried_again();
    void panel_settings_and_closing();
};

void TestRecorder::names_and_folders_data()
{
    QTest::addColumn<Hit>("hit");
    QTest::addColumn<bool>("short_names");
    // Bits add up: 3 is 1+2, a day folder above the system and group folders; 14 is 2+4+8, day,
    // then hour, then channel.
    QTest::addColumn<int>("folders"); // 1 system/group, 2 day, 4 hour, 8 channel
    QTest::addColumn<QString>("expected");

    // Spaces are dropped ("County Fire" becomes "CountyFire") and the frequency's dot becomes an
    // underscore.
    QTest::newRow("long name") << conv() << false << 1
        << "audio/CountyFire/Dispatch/audio_freq_0154_4300_sys_CountyFire_grp_Dispatch_name_FDMain_s_140509_e_140531.wav";
    QTest::newRow("short name, per day") << conv() << true << 3
        << "audio/31-12-2008/CountyFire/Dispatch/Freq_0154_4300_140531_31122008.wav";
    Hit tg{QStringLiteral("1234"), QString(), QStringLiteral("Metro"), QString(), QString(), QString()};
    // An empty group gives no group folder, and a talkgroup hit is named by its ID instead of a
    // frequency.
    QTest::newRow("talkgroup, empty group") << tg << true << 3 << "audio/31-12-2008/Metro/ID_1234_140531_31122008.wav";
    Hit disp{QStringLiteral("02-013"), QString(), QStringLiteral("Metro"), QStringLiteral("Fire"), QStringLiteral("Fire Disp"), QString()};
    // "02-013" becomes "ID002013" in the folder name and "ID_02_013" in the file name.
    QTest::newRow("per talkgroup") << disp << true << 8 << "audio/ID002013_FireDisp/ID_02_013_140531_31122008.wav";
    Hit f46{QString(), QStringLiteral("0046.5000"), QStringLiteral("S"), QString(), QString(), QStringLiteral("64")};
    QTest::newRow("per hour and frequency, CTCSS") << f46 << false << 14
        << "audio/31-12-2008/T14/F0465000/audio_freq_0046_5000_sub_C67_0_sys_S_grp_name_s_140509_e_140531.wav";
    Hit hostile{QString(), QStringLiteral("0154.4300"), QStringLiteral("../../etc"), QStringLiteral("..\\x"),
                QStringLiteral("a/b\"|<\u00e9>\t*"), QStringLiteral("0")};
    // "../../etc" ends up as the folder "etc" inside the root, and in the name part each of / " |
    // < é > tab * becomes an underscore: "a_b" followed by seven underscores.
    QTest::newRow("hostile names") << hostile << false << 9
        << "audio/etc/x/F1544300_ab/audio_freq_0154_4300_sys__etc_grp_x_name_a_b_______s_140509_e_140531.wav";
    Hit nothing{QString(), QString(), QStringLiteral("////"), QString(), QString(), QString()};
    // With nothing usable in the system name and no frequency or ID, no folder and no prefix is
    // left, only the end time and the day.
    QTest::newRow("system of separators only") << nothing << true << 1 << "audio/140531_31122008.wav";
}

void TestRecorder::names_and_folders()
{
    QFETCH(Hit, hit);
    QFETCH(bool, short_names);
    QFETCH(int, folders);
    Rig rig;
    recorder::Options o;
    o.short_names = short_names;
    o.per_system_group = folders & 1;
    o.per_day = folders & 2;
    o.per_hour = folders & 4;
    o.per_channel = folders & 8;
    rig.rec.set_options(o);
    rig.rec.start();
    const QString saved = rig.record(hit);
    QVERIFY(!saved.isEmpty());
    QTEST(rig.relative(saved), "expected");
    // Resolving links and ".." in both paths shows the file really lies inside the root, which is
    // what the hostile-name row depends on.
    QVERIFY(QFileInfo(saved).canonicalFilePath().startsWith(QFileInfo(rig.root).canonicalFilePath() + QLatin1Char('/')));
    // An empty state means the recorder is idle again after the save.
    QVERIFY(rig.rec.state().isEmpty());
}

void TestRecorder::wave_file_and_no_overwrite()
{
    Rig rig;
    rig.rec.start();
    const QString temp = rig.rec.temp_path();
    QVERIFY(!temp.isEmpty());
    // Private to this user, never a fixed path.
    QCOMPARE(QFile::permissions(temp) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    Rig other;
    other.rec.start();
    QVERIFY(other.rec.temp_path() != temp);

    QTest::qWait(20); // the capture runs: samples arrive
    const QString first = rig.record(conv());
    const QString second = rig.record(conv());
    // The second recording gets the same name, so "_2" goes before ".wav" and the first file is
    // kept.
    QCOMPARE(QFileInfo(second).fileName(), QFileInfo(first).completeBaseName() + QStringLiteral("_2.wav"));
    QFile f(first);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The canonical header takes 44 bytes, so a larger file holds samples.
    QVERIFY(bytes.size() > 44);
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
    // The sample rate sits at byte 24, the bits per sample at byte 34 and the data size at byte
    // 40; the RIFF size at byte 4 counts everything after its first 8 bytes.
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 24), 11025u); // default rate
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 34), quint16(16));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 40), quint32(bytes.size() - 44));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size() - 8));
}

void TestRecorder::stop_during_recording()
{
    Rig rig;
    rig.rec.start();
    rig.rec.set_hit(conv());
    rig.rec.set_busy(true);
    rig.rec.trigger_tick();
    QCOMPARE(rig.rec.state(), QStringLiteral("RECORDING"));
    // The stop time becomes the end time of the partial recording.
    rig.now = at("14:05:20");
    rig.rec.stop();
    // The partial recording is kept and the recorder is clear for the next one.
    QVERIFY(rig.rec.last_saved().endsWith(QStringLiteral("_e_140520.wav")) || rig.rec.last_saved().endsWith(QStringLiteral("_140520_31122008.wav")));
    QVERIFY(rig.rec.state().isEmpty());
    QVERIFY(rig.rec.pending().isEmpty());
    QVERIFY(!rig.dev->running);
    rig.rec.trigger_tick();
    QVERIFY(rig.rec.state().isEmpty()); // stopped: no new recording

    // Busy was never cleared, so after a restart the first tick begins a new recording.
    rig.rec.start();
    rig.now = at("15:00:00");
    rig.rec.trigger_tick();
    QCOMPARE(rig.rec.state(), QStringLiteral("RECORDING"));
    QVERIFY(!rig.rec.pending().isEmpty());
}

void TestRecorder::failed_input_tried_again()
{
    Rig rig;
    rig.dev->fail = true;
    rig.rec.start();
    // The failure is reported once, when start() is called, and not again on each tick.
    QCOMPARE(rig.failures.size(), 1);
    QVERIFY(rig.failures.first().startsWith(QStringLiteral("No recording audio device available, recording disabled/")));
    QVERIFY(rig.failures.first().contains(QStringLiteral("no sound input")));
    rig.rec.set_hit(conv());
    rig.rec.set_busy(true);
    rig.rec.trigger_tick();
    QCOMPARE(rig.rec.state(), QStringLiteral("NOAUDIO"));
    rig.rec.set_busy(false);
    // While in NOAUDIO nothing is written, even when the save delay runs out.
    rig.rec.save_delay_tick();
    QVERIFY(rig.rec.last_saved().isEmpty());

    // The sound input is back: stopping and starting again tries once more.
    rig.dev->fail = false;
    rig.rec.stop();
    rig.rec.start();
    // Still one message: the second start succeeded without adding another.
    QCOMPARE(rig.failures.size(), 1);
    QVERIFY(!rig.record(conv()).isEmpty());
}

void TestRecorder::panel_settings_and_closing()
{
    TestEnv env;
    ui::ScriptedService boxes;
    auto st = env.make_state();
    st->settings->save_setting(QStringLiteral("VC396option15"), QStringLiteral("1"));
    st->settings->save_setting(QStringLiteral("VC396option14"), QStringLiteral("0"));
    st->settings->save_setting(QStringLiteral("VC396option17"), QStringLiteral("0"));
    auto dev = std::make_shared<FakeCapture::Shared>();
    RecorderPanel panel(*st, std::make_unique<FakeCapture>(dev));
    panel.load_settings();
    QVERIFY(panel.findChild<QCheckBox *>(QStringLiteral("Check9"))->isChecked()); // hour ticks day
    // The stored delay index maps to a 250 ms save delay.
    QCOMPARE(recorder::save_delay_ms(panel.options().delay_index), 250);

    auto *start = panel.findChild<QPushButton *>(QStringLiteral("Command11"));
    start->click();
    QCOMPARE(start->text(), QStringLiteral("Stop Recorder"));
    // The panel is driven through the hook interface that the live window calls.
    RecorderHook &hook = panel;
    hook.hit_changed(conv());
    hook.squelch_changed(true);
    // The recording starts on timers, so the check is retried until the state changes or 20 s
    // pass.
    QTRY_COMPARE_WITH_TIMEOUT(hook.recording_state(), QStringLiteral("RECORDING"), 20000);
    // Closing the live window during a recording saves it first.
    hook.live_closing();
    QVERIFY(panel.engine().last_saved().startsWith(st->dirs.rec_dir + QStringLiteral("/audio/")));
    QVERIFY(QFile::exists(panel.engine().last_saved()));
    QCOMPARE(start->text(), QStringLiteral("Start Recorder"));
    QVERIFY(boxes.shown.isEmpty());

    panel.save_settings();
    // The "x" default shows the key was written, and its value now differs from the "0" stored
    // before loading.
    QCOMPARE(st->settings->get_setting(QStringLiteral("VC396option14"), QStringLiteral("x")), QStringLiteral("1"));
}

QTEST_MAIN(TestRecorder)
#include "test_recorder.moc"
