// Every top-level window and dialog on a 1024x768 screen: its frame and
// every button it shows lie on the screen, at the size it opens with.
#include "channel_editor/bplan_dialog.h"
#include "channel_editor/copy_move_swap.h"
#include "channel_editor/default_data_dialog.h"
#include "channel_editor/easy_fill_dialog.h"
#include "channel_editor/find_replace.h"
#include "channel_editor/form_freq.h"
#include "channel_editor/lockout_dialog.h"
#include "channel_editor/motplan.h"
#include "channel_editor/setup_groups.h"
#include "clone_utility/kloon.h"
#include "core/appstate.h"
#include "core/grid.h"
#include "core/table_ops.h"
#include "import_export/csvimport.h"
#include "import_export/export_csv_dialog.h"
#include "import_export/netrawl_window.h"
#include "import_export/trawlex_window.h"
#include "live/form1.h"
#include "live/frm_bandscope.h"
#include "live/lcd396.h"
#include "mainwindow/about_window.h"
#include "mainwindow/application.h"
#include "mainwindow/mainform.h"
#include "mainwindow/small_forms.h"
#include "mainwindow/softset.h"
#include "mainwindow/system_creator.h"
#include "platform/grid_view.h"
#include "platform/ui_service.h"
#include "link_windows/com396.h"
#include "link_windows/comsetup.h"
#include "settings_editor/form_closecall.h"
#include "support/testenv.h"
#include "system_editor/easysys.h"
#include "system_editor/form_general.h"
#include "system_editor/form_sysqkeys.h"
#include "system_editor/profcreator.h"
#include "system_editor/qview.h"
#include "system_editor/qviews.h"
#include "webdb_import/fcclook.h"
#include "webdb_import/frm_import_rr.h"
#include "webdb_import/rr_form1.h"
#include "webdb_import/rr_form1_conv.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// What the windows are built on.
struct World
{
    World()
    {
        ui::set_service(&boxes);
        st = env.make_state();
        st->cur_syst = 1;
        editor = std::make_unique<FormFreq>(*st);
        editor->set_layout(0);
        grid = std::make_unique<Grid>(editor->memtabel(0));
    }
    ~World()
    {
        editor.reset();
        ui::set_service(nullptr);
    }
    TestEnv env;
    ui::ScriptedService boxes;
    std::unique_ptr<AppState> st;
    std::unique_ptr<FormFreq> editor;
    std::unique_ptr<Grid> grid;
    tableops::GridCopy copy;
};

using Factory = std::function<QWidget *(World &)>;

// A button inside a scroll area is reached by scrolling; the area itself is checked.
bool scrolled(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

QString describe(const QWidget *w)
{
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    return QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
        .arg(w->objectName(), w->accessibleName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

} // namespace

Q_DECLARE_METATYPE(Factory)

class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void screen_is_small();
    void window_fits_data();
    void window_fits();
    void main_window_with_editors_fits();

private:
    static void check(QWidget *window);
    static void alert_play_bar_fits(MainForm *m);
};

void TestScreenFit::screen_is_small()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, kScreenWidth, kScreenHeight));
}

// The window's frame and every visible button of it within the screen.
void TestScreenFit::check(QWidget *window)
{
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY2(screen.contains(window->frameGeometry()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                            .arg(window->frameGeometry().x())
                            .arg(window->frameGeometry().y())
                            .arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height())));
    const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(window) || scrolled(b, window) || b->window() != window)
            continue;
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        QVERIFY2(inside.contains(r) && screen.contains(r), qPrintable(describe(b)));
        for (const QWidget *p = b->parentWidget(); p && p != window; p = p->parentWidget())
            QVERIFY2(QRect(p->mapToGlobal(QPoint(0, 0)), p->size()).contains(r),
                     qPrintable(QStringLiteral("cut by %1: ").arg(p->objectName()) + describe(b)));
        // Its caption whole (a push button's frame takes a few pixels each side).
        if (qobject_cast<QPushButton *>(b) && !b->text().isEmpty()) {
            const int need = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
            QVERIFY2(b->width() >= need + 6, qPrintable(QStringLiteral("caption cut: ") + describe(b)));
        }
    }
}

void TestScreenFit::window_fits_data()
{
    QTest::addColumn<Factory>("make");
    auto row = [](const char *name, Factory f) { QTest::newRow(name) << f; };
    row("channel editor", [](World &w) { return w.editor.release(); });
    row("system parameters", [](World &w) { return new FormGeneral(*w.st); });
    row("scanner settings", [](World &w) { return new FormCloseCall(*w.st); });
    row("software setup", [](World &w) { return new SoftSet(*w.st); });
    row("data folder setup", [](World &w) { return new SetupDatadir(*w.st); });
    row("system creator", [](World &w) { return new FormNewsys(*w.st); });
    row("about", [](World &w) { return new AboutWindow(*w.st); });
    row("index", [](World &) { return new FormIndex; });
    row("internet", [](World &w) { return new FormInet(*w.st); });
    row("pastel", [](World &) { return new Pastel; });
    row("band plan", [](World &w) { return new BplanDialog(*w.st); });
    row("motorola plan", [](World &w) { return new Motplan(*w.st); });
    row("default data", [](World &w) { return new DefData(*w.st); });
    row("setup groups", [](World &w) { return new SetupGroupsDialog(*w.st, SetupGroupsHost{}); });
    row("copy channels", [](World &w) { return new EditMenu(*w.st, *w.editor, EditMenu::Mode::Channels); });
    row("copy groups", [](World &w) { return new EditMenu(*w.st, *w.editor, EditMenu::Mode::Groups); });
    row("easy fill", [](World &w) { return new Easy2(*w.st, *w.grid, w.copy); });
    row("find", [](World &w) { return new FindWindow(*w.st, *w.editor); });
    row("lockout editor", [](World &w) { return new LoEditor(*w.st); });
    row("change all", [](World &w) { return new Easysys(*w.st, nullptr); });
    row("profile creator", [](World &w) { return new ProfCreator(*w.st); });
    row("system quickkeys", [](World &w) { return new FormSysqkeys(*w.st); });
    row("quickkey view", [](World &w) { return new QView(*w.st, 0); });
    row("quickkey views", [](World &w) { return new QViews(*w.st); });
    row("com setup", [](World &w) { return new Comsetup(*w.st); });
    row("link window", [](World &w) { return new Com396(*w.st); });
    row("export csv", [](World &w) {
        ExportGroups g;
        g.grids = {w.grid.get()};
        g.shown = {true};
        return new ExportCsvDialog(*w.st, g);
    });
    row("netrawl", [](World &w) { return new NetrawlWindow(*w.st, *w.grid); });
    row("trawlex", [](World &) { return new TrawlexWindow; });
    row("csv mapper", [](World &w) { return new CsvImport(*w.st); });
    row("radioreference", [](World &w) { return new FrmImportRR(*w.st); });
    row("mini panel", [](World &w) { return new MiniPanel(*w.st); });
    row("virtual control", [](World &w) { return new Lcd396(*w.st); });
    row("band scope", [](World &w) { return new FrmBandscope(*w.st); });
    row("xml page import", [](World &w) { return new RrForm1(*w.st, {}); });
    row("xml page conventional import", [](World &w) { return new RrForm1Conv(*w.st, {}); });
    row("fcc lookup", [](World &w) { return new FccLook(*w.st); });
    row("clone utility", [](World &) { return new mirrex::Kloon; });
}

void TestScreenFit::window_fits()
{
    QFETCH(Factory, make);
    World world;
    // Checked as shown and once its events ran; a splash closes (and
    // deletes) itself after a moment.
    QPointer<QWidget> w(make(world));
    w->show();
    check(w);
    QApplication::processEvents();
    if (w)
        check(w);
    delete w;
}

// The channel editor's play bar, shown over the edit bar while an Alert cell
// is selected: each button whole within every widget it stands in, up to the
// window (the editor's scroll area not scrolled), with its whole caption.
void TestScreenFit::alert_play_bar_fits(MainForm *m)
{
    m->laatzien(7);
    FormFreq *editor = m->form_freq();
    QTRY_VERIFY_WITH_TIMEOUT(editor->isVisible(), 10000);
    GridView *view = editor->grid_view();
    const QModelIndex alert = view->grid_model()->index(1, 6); // row 2, Alert
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(alert).center());
    auto *play = editor->findChild<QWidget *>(QStringLiteral("Picture7"));
    QVERIFY(play);
    QTRY_VERIFY_WITH_TIMEOUT(play->isVisible(), 10000);
    auto global = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    for (int n = 1; n <= 9; ++n) {
        auto *b = editor->findChild<QPushButton *>(QStringLiteral("alert_button%1").arg(n));
        QVERIFY(b && b->isVisible());
        for (const QWidget *p = b->parentWidget(); p; p = p->parentWidget())
            QVERIFY2(global(p).contains(global(b)),
                     qPrintable(QStringLiteral("cut by %1: ").arg(p->objectName()) + describe(b)));
        QVERIFY2(b->width() >= b->fontMetrics().horizontalAdvance(b->text()) + 6, qPrintable(describe(b)));
    }
    check(m);
}

// The program as it opens, with a system open and each editor in front.
void TestScreenFit::main_window_with_editors_fits()
{
    TestEnv env;
    ui::ScriptedService boxes;
    ui::set_service(&boxes);
    {
        Application app(env.settings_file());
        app.start();
        MainForm *m = app.mainform();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        check(m);
        for (int view : {3, 7, 12}) {
            m->laatzien(view);
            QApplication::processEvents();
            check(m);
        }
        alert_play_bar_fits(m);
        m->close();
    }
    ui::set_service(nullptr);
}

// The screen is set before the application starts: a 1024x768 offscreen screen.
int main(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    f.write(QStringLiteral(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1, "height": %2,
                              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(kScreenWidth)
                .arg(kScreenHeight)
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    TestScreenFit t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_screen_fit.moc"
