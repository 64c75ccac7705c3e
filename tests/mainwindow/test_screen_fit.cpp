// Every top-level window and dialog on a 1024x768 screen: its frame and
// every button it shows lie on the screen, at the size it opens with; every
// caption shows whole; a screen reader sees each window as a window or dialog;
// a stored or default place puts the frame, title bar included, on the screen.
#include "channel_editor/bplan_dialog.h"
#include "channel_editor/copy_move_swap.h"
#include "channel_editor/default_data_dialog.h"
#include "channel_editor/easy_fill_dialog.h"
#include "channel_editor/find_replace.h"
#include "channel_editor/form_freq.h"
#include "channel_editor/grid_layouts.h"
#include "channel_editor/lockout_dialog.h"
#include "channel_editor/motplan.h"
#include "channel_editor/setup_groups.h"
#include "clone_utility/kloon.h"
#include "core/appstate.h"
#include "core/column_kind.h"
#include "core/grid.h"
#include "core/table_ops.h"
#include "core/talkgroup_id.h"
#include "import_export/csvimport.h"
#include "import_export/export_csv_dialog.h"
#include "import_export/netrawl_window.h"
#include "import_export/trawlex_window.h"
#include "live/form1.h"
#include "live/frm_bandscope.h"
#include "live/lcd396.h"
#include "live/live_window_rig.h"
#include "scanner_link/hit_history.h"
#include "scanner_link/live_display.h"
#include "mainwindow/about_window.h"
#include "mainwindow/application.h"
#include "mainwindow/mainform.h"
#include "mainwindow/small_forms.h"
#include "mainwindow/softset.h"
#include "mainwindow/system_creator.h"
#include "platform/grid_view.h"
#include "platform/ui_service.h"
#include "platform/settings_store.h"
#include "platform/twips.h"
#include "platform/window_registry.h"
#include "link_windows/com396.h"
#include "link_windows/comsetup.h"
#include "settings_editor/form_closecall.h"
#include "platform/timing.h"
#include "support/small_screen.h"
#include "support/testenv.h"
#include "support/wait_until.h"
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
#include "webdb_client/import_settings.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QLineEdit>
#include <QListWidget>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableWidget>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The live windows open the scanner's port: one that leads nowhere, never the machine's own.
void port_to_nowhere(SettingsStore &settings, int port, const TestEnv &env)
{
    settings.save_setting(QStringLiteral("comdevice%1").arg(port), env.root() + QStringLiteral("/no-port"));
}

// What the windows are built on.
struct World
{
    World()
    {
        ui::set_service(&boxes);
        st = env.make_state();
        port_to_nowhere(*st->settings, st->comport, env);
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

// The scroll bars a window shows too short to be worked: shorter along their
// length than their two arrows and the smallest slider need.
QStringList short_scroll_bars(const QWidget *window)
{
    QStringList out;
    for (const QScrollBar *b : window->findChildren<QScrollBar *>()) {
        if (!b->isVisibleTo(window) || b->window() != window)
            continue;
        const bool vertical = b->orientation() == Qt::Vertical;
        const int length = vertical ? b->height() : b->width();
        const int need = vertical ? b->sizeHint().height() : b->sizeHint().width();
        if (length >= need)
            continue;
        // Named after its area (a list, a grid, a scroll area).
        const QWidget *owner = b->parentWidget();
        while (owner && owner != window && !qobject_cast<const QAbstractScrollArea *>(owner))
            owner = owner->parentWidget();
        out << QStringLiteral("%1 scroll bar of %2: %3 of %4 px")
                   .arg(vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal"),
                        owner ? owner->objectName() : QString())
                   .arg(length)
                   .arg(need);
    }
    return out;
}

// A caption as it shows: without the '&' that marks its shortcut key.
QString shown(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int widest_line(const QFontMetrics &fm, const QString &text)
{
    int w = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

// The captions of a window's buttons, options, labels and grid headers that
// don't fit the room they have: the text's width plus the style's margins.
QStringList cut_captions(const QWidget *window, bool headers)
{
    QStringList cut;
    const auto visible = [window](const QWidget *w) { return w->isVisibleTo(window) && w->window() == window; };
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!visible(b) || b->text().isEmpty())
            continue;
        const QStyle *style = b->style();
        int need = b->fontMetrics().horizontalAdvance(shown(b->text()));
        if (!b->icon().isNull())
            need += b->iconSize().width() + 4;
        if (qobject_cast<const QPushButton *>(b))
            need += style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
                    + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        else if (qobject_cast<const QRadioButton *>(b))
            need += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, b)
                    + style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, b);
        else if (qobject_cast<const QCheckBox *>(b))
            need += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, b)
                    + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        else
            continue;
        if (b->width() < need)
            cut << QStringLiteral("button \"%1\" %2 of %3 px").arg(b->text()).arg(b->width()).arg(need);
    }
    for (const QLabel *l : window->findChildren<QLabel *>()) {
        // A label that gives way to its neighbours shows its whole text as a tip.
        if (!visible(l) || l->text().isEmpty() || l->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored
            || Qt::mightBeRichText(l->text()))
            continue;
        const QRect room = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
        if (l->wordWrap()) {
            // A layout gives a wrapped label the height its lines need; placed by hand it must have it.
            if (!l->testAttribute(Qt::WA_LaidOut) && l->heightForWidth(l->width()) > l->height())
                cut << QStringLiteral("label \"%1\" %2 px high of %3").arg(l->text()).arg(l->height()).arg(l->heightForWidth(l->width()));
        } else if (room.width() < widest_line(l->fontMetrics(), shown(l->text()))) {
            cut << QStringLiteral("label \"%1\" %2 of %3 px").arg(l->text()).arg(room.width()).arg(widest_line(l->fontMetrics(), shown(l->text())));
        }
    }
    for (const QHeaderView *h : window->findChildren<QHeaderView *>()) {
        if (!headers || !visible(h) || !h->model())
            continue;
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int s = 0; s < h->count(); ++s) {
            if (h->isSectionHidden(s) || h->sectionSize(s) == 0)
                continue;
            const QString text = h->model()->headerData(s, h->orientation()).toString();
            const int need = widest_line(h->fontMetrics(), text) + margin;
            if (!text.isEmpty() && h->orientation() == Qt::Horizontal && h->sectionSize(s) < need)
                cut << QStringLiteral("header \"%1\" %2 of %3 px").arg(text).arg(h->sectionSize(s)).arg(need);
        }
    }
    return cut;
}

// Scroll areas that take the focus themselves while controls inside them
// are the Tab stops: an empty stop on the way.
QStringList empty_tab_stops(const QWidget *window)
{
    QStringList out;
    for (const QScrollArea *area : window->findChildren<QScrollArea *>()) {
        if (!(area->focusPolicy() & Qt::TabFocus) || !area->widget())
            continue;
        const auto inside = area->widget()->findChildren<QWidget *>();
        if (std::any_of(inside.begin(), inside.end(), [](const QWidget *w) { return w->focusPolicy() & Qt::TabFocus; }))
            out << area->objectName();
    }
    return out;
}

// What a screen reader makes of a window: a window or a dialog.
bool announced_as_window(QWidget *window)
{
    if (qobject_cast<QMainWindow *>(window) || qobject_cast<QDialog *>(window))
        return true;
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(window);
    return a && (a->role() == QAccessible::Window || a->role() == QAccessible::Dialog);
}

// Every caption of the window whole (headers: the grid headers' too), no
// empty Tab stop on the way through it, and no scroll bar too short to work.
void check_shown_whole(const QWidget *window, bool headers)
{
    const QStringList cut = cut_captions(window, headers);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    const QStringList stops = empty_tab_stops(window);
    QVERIFY2(stops.isEmpty(), qPrintable(QStringLiteral("scroll areas as Tab stops: ") + stops.join(QStringLiteral(", "))));
    const QStringList bars = short_scroll_bars(window);
    QVERIFY2(bars.isEmpty(), qPrintable(bars.join(QStringLiteral("; "))));
}

QString frame_text(const QWidget *window)
{
    const QRect f = window->frameGeometry();
    return QStringLiteral("%1 frame %2,%3 %4x%5").arg(window->objectName()).arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height());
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
    void window_opens_on_screen_data();
    void window_opens_on_screen();
    void editor_fills_the_client_area_data();
    void editor_fills_the_client_area();
    void value_shows_whole_data();
    void value_shows_whole();
    void virtual_control_tab_walk();
    void virtual_control_keys_whole_data();
    void virtual_control_keys_whole();
    void status_hint_shows_whole_data();
    void status_hint_shows_whole();
    void virtual_control_link_state_data();
    void virtual_control_link_state();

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
    QTest::addColumn<bool>("own_window");
    QTest::addColumn<bool>("headers");
    // The editors live in the main window's client area; the rest are windows of their own.
    auto editor = [](const char *name, Factory f) { QTest::newRow(name) << f << false << true; };
    auto row = [](const char *name, Factory f) { QTest::newRow(name) << f << true << true; };
    // The channel grid's column widths have tests of their own with the grid.
    QTest::newRow("channel editor") << Factory([](World &w) { return w.editor.release(); }) << false << false;
    editor("system parameters", [](World &w) { return new FormGeneral(*w.st); });
    editor("scanner settings", [](World &w) { return new FormCloseCall(*w.st); });
    row("software setup", [](World &w) { return new SoftSet(*w.st); });
    row("data folder setup", [](World &w) { return new SetupDatadir(*w.st); });
    row("system creator", [](World &w) { return new FormNewsys(*w.st); });
    row("about", [](World &w) { return new AboutWindow(*w.st); });
    editor("index", [](World &) { return new FormIndex; });
    editor("internet", [](World &w) { return new FormInet(*w.st); }); // hidden, never a window of its own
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
    QFETCH(bool, own_window);
    QFETCH(bool, headers);
    World world;
    // Checked as shown and once its events ran; a splash closes (and
    // deletes) itself after a moment.
    QPointer<QWidget> w(make(world));
    const auto drop = qScopeGuard([&w] { delete w; }); // before the world it is built on, failed or not
    w->show();
    if (own_window)
        QVERIFY2(announced_as_window(w), qPrintable(w->objectName()));
    check(w);
    check_shown_whole(w, headers);
    QApplication::processEvents();
    if (w) {
        check(w);
        // Scroll bars come once the window has laid itself out.
        const QStringList bars = short_scroll_bars(w);
        QVERIFY2(bars.isEmpty(), qPrintable(bars.join(QStringLiteral("; "))));
    }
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
            settle_layouts();
            check(m);
        }
        alert_play_bar_fits(m);
        m->close();
    }
    ui::set_service(nullptr);
}

namespace {

// The program in a private world, its messages answered by script.
struct Program
{
    TestEnv env;
    ui::ScriptedService boxes;
    std::unique_ptr<Application> app;

    Program() { ui::set_service(&boxes); }
    ~Program()
    {
        app.reset();
        ui::set_service(nullptr);
    }
    // Started on the settings stored so far; the main window once it shows.
    MainForm *start()
    {
        app = std::make_unique<Application>(env.settings_file());
        app->start();
        MainForm *m = app->mainform();
        return QTest::qWaitForWindowExposed(m) ? m : nullptr;
    }
};

using Opener = std::function<QWidget *(MainForm &)>;
using Store = std::function<void(SettingsStore &, int left, int top)>;

void store_pair(SettingsStore &s, const char *left_key, const char *top_key, int left, int top)
{
    s.save_setting(QString::fromLatin1(left_key), QString::number(left));
    s.save_setting(QString::fromLatin1(top_key), QString::number(top));
}

} // namespace

Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Store)

void TestScreenFit::window_opens_on_screen_data()
{
    QTest::addColumn<Opener>("open");
    QTest::addColumn<Store>("store");
    QTest::addColumn<QPoint>("stored"); // pixels; (-1, -1): nothing stored
    QTest::addColumn<bool>("fits");      // the window fits the screen at that place

    struct Window
    {
        const char *name;
        Opener open;
        Store store;
    };
    const Window windows[] = {
        {"main window", [](MainForm &m) -> QWidget * { return &m; },
         [](SettingsStore &s, int l, int t) {
             store_pair(s, "winleft", "wintop", l, t);
             s.save_setting(QStringLiteral("winstate"), QStringLiteral("0"));
         }},
        {"virtual control", [](MainForm &m) { m.vc_1_Click(); return forms::find_form(QStringLiteral("lcd396")); },
         [](SettingsStore &s, int l, int t) { store_pair(s, "vc396left", "vc396top", l, t); }},
        {"band scope", [](MainForm &m) { m.mnu_bands_Click(); return forms::find_form(QStringLiteral("frm_bandscope")); },
         [](SettingsStore &s, int l, int t) { store_pair(s, "bc_left", "bc_top", l, t); }},
        {"web database import", [](MainForm &m) { m.radioreference_Click(); return forms::find_form(QStringLiteral("FrmImportRR")); },
         [](SettingsStore &s, int l, int t) { webdb::save_placement(s, l, t, 9000, 8000); }},
        {"csv mapper", [](MainForm &m) { m.csv_import_Click(); return forms::find_form(QStringLiteral("csvimport")); },
         [](SettingsStore &s, int l, int t) { store_pair(s, "csvleft", "csvtop", l, t); }},
    };
    // Where the stored place comes to lie: the default, in the open, against
    // the top edge (the title bar just on the screen) and far to the lower right.
    struct Place
    {
        const char *name;
        QPoint at;
        bool fits;
    };
    const Place places[] = {{"default", QPoint(-1, -1), true},
                            {"stored", QPoint(100, 60), true},
                            {"top edge", QPoint(1, 1), true},
                            {"lower right", QPoint(900, 600), false}};
    for (const Window &w : windows)
        for (const Place &p : places)
            QTest::addRow("%s, %s", w.name, p.name) << w.open << w.store << p.at << p.fits;
}

// Opened as the program opens it: the frame, title bar included, at the
// stored or default place (100 twips from the corner), moved only as far as
// needed to lie wholly on the screen; a screen reader sees a window.
void TestScreenFit::window_opens_on_screen()
{
    QFETCH(Opener, open);
    QFETCH(Store, store);
    QFETCH(QPoint, stored);
    QFETCH(bool, fits);
    Program program;
    {
        SettingsStore settings(program.env.settings_file());
        port_to_nowhere(settings, 1, program.env); // the program's first port
        if (stored.x() >= 0)
            store(settings, stored.x() * kTwipsPerPixel, stored.y() * kTwipsPerPixel);
    }
    MainForm *m = program.start();
    QVERIFY(m);
    {
        QPointer<QWidget> w = open(*m);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY2(announced_as_window(w), qPrintable(w->objectName()));
        const QRect screen = w->screen()->availableGeometry();
        const QRect frame = w->frameGeometry();
        QVERIFY2(screen.contains(frame), qPrintable(frame_text(w)));
        // The frame is outside the client area, and the title bar above it.
        QVERIFY2(frame.contains(w->geometry()) && frame.top() < w->geometry().top(), qPrintable(frame_text(w)));
        const QPoint wanted = stored.x() >= 0 ? stored : QPoint(100 / kTwipsPerPixel, 100 / kTwipsPerPixel);
        if (w->isMaximized())
            QCOMPARE(frame.topLeft(), screen.topLeft());
        else if (fits)
            QCOMPARE(frame.topLeft(), wanted);
        else // moved up and left, just as far as the screen needs
            QVERIFY2(frame.x() < wanted.x() && frame.y() < wanted.y() && frame.right() > screen.right() - 20
                         && frame.bottom() > screen.bottom() - 40,
                     qPrintable(frame_text(w)));
        // Whatever else the program has on the screen by now (the splash, say) as well.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)
                continue;
            QVERIFY2(announced_as_window(top), qPrintable(top->objectName()));
            QVERIFY2(screen.contains(top->frameGeometry()), qPrintable(frame_text(top)));
        }
        if (w != m)
            forms::unload_form(w);
        m->close();
    }
}

void TestScreenFit::editor_fills_the_client_area_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("headers");
    QTest::newRow("as it opens") << 0 << true;
    QTest::newRow("system parameters") << 3 << true;
    // The channel grid's column widths have tests of their own with the grid.
    QTest::newRow("channel editor") << 7 << false;
    QTest::newRow("scanner settings") << 12 << true;
}

// Each editor in front of the main window on the small screen takes the
// client area without a sideways scroll, its captions whole.
void TestScreenFit::editor_fills_the_client_area()
{
    QFETCH(int, view);
    QFETCH(bool, headers);
    Program program;
    MainForm *m = program.start();
    QVERIFY(m);
    QVERIFY(announced_as_window(m));
    if (view) {
        m->laatzien(view);
        QApplication::processEvents();
        settle_layouts();
    }
    auto *area = qobject_cast<QScrollArea *>(m->client_area()->parentWidget()->parentWidget());
    QVERIFY(area);
    QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    check_shown_whole(m, headers);
    m->close();
}

// A field of the virtual control with a value at its widest, or a name's
// start, as the program gets it: a hit field from the scanner's GLG reply, a
// history cell from loggrid.ini at opening; the window at the size it opens
// with on the small screen.
void TestScreenFit::value_shows_whole_data()
{
    QTest::addColumn<QString>("field"); // a hit field, or "loggrid/column"
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("first"); // the characters that show from the start; 0: all of them
    QTest::addColumn<int>("points"); // the desktop's font size; 0: the platform's own
    int points = 0;
    auto row = [&](const char *name, const char *field, const char *value, int first = 0) {
        QTest::newRow(name) << QString::fromLatin1(field) << QString::fromLatin1(value) << first << points;
    };
    row("hit ID", "ldat(0)", "65535");
    row("hit talkgroup", "ldat(0)", "01-234");
    row("hit frequency", "ldat(1)", "0154.4300");
    row("hit frequency over 1 GHz", "ldat(1)", "1240.0000");
    row("hit system", "ldat(2)", "Air band");
    row("hit system, long", "ldat(2)", "County Sheriff Office", 12);
    row("hit system, capitals", "ldat(2)", "MARINE WEATHER SERVICE", 12);
    row("hit group", "ldat(3)", "Downlink");
    row("hit group, long", "ldat(3)", "Dispatch Tactical", 12);
    row("hit name", "ldat(4)", "Downlink");
    row("hit name, capitals", "ldat(4)", "NOAA MARINE CH 16", 12);
    row("hit subtone", "ldat(5)", "231");
    row("hit mode", "ldat(6)", "AUTO");
    row("history frequency", "loggrid/2", "0154.4300");
    row("history frequency over 1 GHz", "loggrid/2", "1240.0000");
    row("history hit count", "loggrid/5", "99999");
    row("history time", "loggrid/8", "23:59:59");
    row("history date", "loggrid/9", "12-31-2026");
    // A desktop with a larger font.
    points = 11;
    row("hit frequency, 11 points", "ldat(1)", "1240.0000");
    row("hit name, 11 points", "ldat(4)", "County Sheriff Office", 12);
    row("history frequency, 11 points", "loggrid/2", "0154.4300");
    row("history time, 11 points", "loggrid/8", "23:59:59");
    row("history date, 11 points", "loggrid/9", "12-31-2026");
}

namespace {

// Where the cursor stands in a line edit, in its own pixels.
int cursor_x(QLineEdit *e, int position)
{
    e->setCursorPosition(position);
    return e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

// The scanner's display and the GLG reply that puts `value` into hit field
// ldat(`field`): the frequency as its eight digits, the other fields as they
// stand (ID, mode, subtone, system, group, name are fields 1, 2, 4, 5, 6, 7).
QStringList hit_frames(int field, const QString &value)
{
    static const int kGlgField[7] = {1, 1, 5, 6, 7, 4, 2};
    QStringList glg = {"GLG", "", "", "", "", "", "", "", "", "1"};
    glg[kGlgField[field]] = field == 1 ? QString(value).remove(QLatin1Char('.')) : value;
    return {QStringLiteral("--frame"), QStringLiteral("STS,111111,SCAN,,,,,,,,,,,,,1"), QStringLiteral("--frame"),
            glg.join(QLatin1Char(','))};
}

} // namespace

void TestScreenFit::value_shows_whole()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, first);
    QFETCH(int, points);
    const QFont platform_font = QApplication::font();
    const auto restore_font = qScopeGuard([&] { QApplication::setFont(platform_font); });
    if (points > 0) {
        QFont f = platform_font;
        f.setPointSize(points);
        QApplication::setFont(f);
    }
    const QString part = first > 0 ? value.left(first) : value;
    LiveWindowRig r;
    if (field.startsWith(QLatin1String("loggrid/"))) {
        // A grid cell: the history as the last session left it, the room the
        // style gives the cell's text as the grid paints it.
        const int column = field.section(QLatin1Char('/'), 1).toInt();
        QStringList cells(hitlog::kCols);
        cells[hitlog::kType] = QStringLiteral("LOG");
        cells[column] = value;
        hitlog::HitHistory history;
        history.add(cells.join(QLatin1Char(',')));
        QVERIFY(hitlog::save_grid(history, hitlog::loggrid_path(r.st->dirs.settings_dir)));
        QVERIFY(r.start({}));
        QVERIFY(QTest::qWaitForWindowExposed(r.win));
        QVERIFY(r.win->screen()->availableGeometry().contains(r.win->frameGeometry()));
        auto *grid = r.child<QTableView>(QStringLiteral("loggrid"));
        QVERIFY(grid);
        const QModelIndex index = grid->model()->index(0, column);
        QCOMPARE(index.data().toString(), value);
        QStyleOptionViewItem opt;
        opt.initFrom(grid);
        opt.rect = grid->visualRect(index);
        opt.text = value;
        opt.features = QStyleOptionViewItem::HasDisplay;
        opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        opt.font = grid->font();
        opt.fontMetrics = grid->fontMetrics();
        opt.index = index;
        const QRect room = grid->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, grid);
        const int need = grid->fontMetrics().horizontalAdvance(part);
        QVERIFY2(room.width() >= need, qPrintable(QStringLiteral("\"%1\" in %2 of %3 px").arg(value).arg(room.width()).arg(need)));
        return;
    }
    QVERIFY(r.start(hit_frames(field.mid(5, 1).toInt(), value)));
    QVERIFY(QTest::qWaitForWindowExposed(r.win));
    QVERIFY(r.win->screen()->availableGeometry().contains(r.win->frameGeometry()));
    auto *e = r.child<QLineEdit>(field);
    QVERIFY(e);
    QVERIFY(wait_until([&] { return e->text() == value; }, 20000));
    settle_layouts(); // the hit as the window lays it out
    // It shows from its first character...
    QCOMPARE(e->cursorPosition(), 0);
    QVERIFY(e->isVisible() && e->visibleRegion().boundingRect() == e->rect());
    // ... and the cursor reaches the end of what must show with no scroll:
    // the distance walked is the text's own width.
    const int start = cursor_x(e, 0);
    const int end = cursor_x(e, int(part.size()));
    const int need = e->fontMetrics().horizontalAdvance(part);
    QVERIFY2(end - start == need, qPrintable(QStringLiteral("\"%1\" of \"%2\" in a field %3 px wide: %4 of %5 px shown")
                                                 .arg(part, value).arg(e->width()).arg(end - start).arg(need)));
}

// Tab through the virtual control from the window: the keys area by area
// from the left (each in reading order), the level panel, the logger, the
// history's buttons, the pages' tabs, the page shown; the display, level
// panel and logger never leave the screen, and the diagnostics take no stop.
void TestScreenFit::virtual_control_tab_walk()
{
    World world;
    auto *vc = new Lcd396(*world.st);
    std::unique_ptr<QWidget> owner(vc);
    vc->show();
    QVERIFY(QTest::qWaitForWindowExposed(vc));
    vc->activateWindow();
    vc->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(vc), 20000);

    auto *tabs = vc->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    QVERIFY(tabs);
    QList<QWidget *> groups;
    for (const char *name : {"Picture9", "Picture15", "Picture10", "Picture4", "logger", "Command10"}) {
        auto *g = vc->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(g, name);
        groups << g;
    }
    auto *buttons = vc->findChild<QWidget *>(QStringLiteral("history_buttons"));
    QVERIFY(buttons);
    auto group_of = [&](QWidget *f) -> int {
        for (int i = 0; i < groups.size(); ++i)
            if (groups[i] == f || groups[i]->isAncestorOf(f))
                return i == 5 ? 6 : i;
        if (buttons->isAncestorOf(f))
            return 5; // "Clear History", "Save History", then Translucent
        if (qobject_cast<QTabBar *>(f) && tabs->isAncestorOf(f))
            return 7;
        if (tabs->currentWidget()->isAncestorOf(f))
            return 8;
        return -1;
    };
    const QList<QWidget *> always = {vc->findChild<QWidget *>(QStringLiteral("Picture1")), groups[3], groups[4]};
    auto *upper = vc->findChild<QScrollArea *>(QStringLiteral("upper_scroll"));
    QVERIFY(upper);

    QList<QWidget *> walked;
    int last_group = 0;
    for (int step = 0; step < 120; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *f = QApplication::focusWidget();
        QVERIFY(f);
        if (!walked.isEmpty() && (f == walked.first() || f == vc))
            break; // round the window once
        const int g = group_of(f);
        const QString where = QStringLiteral("stop %1: %2 \"%3\"").arg(step).arg(f->objectName(), f->accessibleName());
        QVERIFY2(g >= 0, qPrintable(where + QStringLiteral(" is in no part of the walk")));
        QVERIFY2(g >= last_group, qPrintable(where + QStringLiteral(" comes back to an earlier part")));
        // Within a block of keys, reading order: along the row, then down.
        if (g == last_group && g <= 3 && !walked.isEmpty()) {
            const QPoint a = walked.last()->mapTo(vc, QPoint(0, 0));
            const QPoint b = f->mapTo(vc, QPoint(0, 0));
            QVERIFY2(b.y() > a.y() + 2 || (qAbs(b.y() - a.y()) <= 2 && b.x() > a.x()), qPrintable(where));
        }
        last_group = g;
        walked << f;
        for (QWidget *shown : always) {
            const QRect r(shown->mapTo(upper->viewport(), QPoint(0, 0)), shown->size());
            QVERIFY2(upper->viewport()->rect().contains(r),
                     qPrintable(where + QStringLiteral(": %1 out of sight").arg(shown->objectName())));
        }
    }
    QCOMPARE(last_group, 8);
    // Every key of the window is a stop on the way.
    for (const QWidget *g : groups.mid(0, 4))
        for (QPushButton *key : g->findChildren<QPushButton *>())
            QVERIFY2(walked.contains(key), qPrintable(key->objectName()));
    for (const char *echo : {"gid_reply", "link_trace"})
        QVERIFY(!walked.contains(vc->findChild<QWidget *>(QString::fromLatin1(echo))));
}

void TestScreenFit::virtual_control_keys_whole_data()
{
    QTest::addColumn<bool>("stored_bold");
    QTest::addColumn<bool>("menu_bold");
    QTest::newRow("plain") << false << false;
    QTest::newRow("bold from the last session") << true << false;
    QTest::newRow("bold from the menu") << false << true;
}

// Bold keys are wider: the window grows so that the display, keys, level
// panel and logger still show whole, without a scroll.
void TestScreenFit::virtual_control_keys_whole()
{
    QFETCH(bool, stored_bold);
    QFETCH(bool, menu_bold);
    World world;
    if (stored_bold)
        world.st->settings->save_setting(QStringLiteral("vc_bold"), QStringLiteral("1"));
    auto *vc = new Lcd396(*world.st);
    std::unique_ptr<QWidget> owner(vc);
    vc->show();
    QVERIFY(QTest::qWaitForWindowExposed(vc));
    auto *upper = vc->findChild<QScrollArea *>(QStringLiteral("upper_scroll"));
    QVERIFY(upper);
    if (menu_bold) {
        auto *display = vc->findChild<QWidget *>(QStringLiteral("Picture1"));
        QTest::mouseClick(vc->windowHandle(), Qt::RightButton, Qt::NoModifier, display->mapTo(vc, display->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu *>(QApplication::activePopupWidget()), 20000);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *bold = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == QLatin1String("Font Bold"))
                bold = a;
        QVERIFY(bold);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(bold).center());
        QVERIFY(bold->isChecked());
        // The keys in bold, laid out before the block's scroll range is read:
        // it was empty with the plain keys too.
        settle_layouts();
    }
    QCOMPARE(vc->findChild<QPushButton *>(QStringLiteral("kbutton(0)"))->font().bold(), stored_bold || menu_bold);
    QTRY_VERIFY_WITH_TIMEOUT(upper->horizontalScrollBar()->maximum() == 0 && upper->verticalScrollBar()->maximum() == 0,
                             20000);
    QVERIFY2(vc->screen()->availableGeometry().contains(vc->frameGeometry()), qPrintable(frame_text(vc)));
    check(vc);
}

// The screen is set before the application starts: a 1024x768 offscreen screen.
int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!use_offscreen_screen(dir, kScreenWidth, kScreenHeight))
        return 2;
    QApplication app(argc, argv);
    TestScreenFit t;
    return QTest::qExec(&t, argc, argv);
}

// ---------------------------------------------------------------- hints in status lines

namespace {

// The widgets up to `window` that `w` stands in and that cut it.
QStringList cut_by_parents(const QWidget *w, const QWidget *window)
{
    QStringList out;
    const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p == window ? nullptr : p->parentWidget())
        if (!QRect(p->mapTo(window, QPoint(0, 0)), p->size()).contains(at))
            out << p->objectName();
    return out;
}

// Where a label falls short of showing its whole text as it stands: every
// line of it, wrapped as the label wraps it, within its contents rect; the
// label within every widget it stands in up to its window; no visible
// neighbour lying over it. Empty when it shows whole.
QStringList not_shown_whole(const QLabel *l)
{
    QStringList out;
    const QString name = QStringLiteral("label %1 \"%2\"").arg(l->objectName(), l->text());
    if (!l->isVisible())
        return {name + QStringLiteral(" hidden")};
    // The text's room: the contents rect less the margin, and the indent on the side it keeps.
    QRect room = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
    const QFontMetrics fm = l->fontMetrics();
    int indent = l->indent();
    if (indent < 0 && l->frameWidth() > 0)
        indent = fm.horizontalAdvance(QLatin1Char('x')) / 2 - l->margin();
    if (indent > 0) {
        if (l->alignment() & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        else if (l->alignment() & Qt::AlignRight)
            room.setRight(room.right() - indent);
    }
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (l->wordWrap())
        flags |= Qt::TextWordWrap;
    if (l->buddy())
        flags |= Qt::TextShowMnemonic;
    // Lines wider than the room stick out of the text's bounds, lines too many out of its height.
    const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), flags, l->text());
    if (need.width() > room.width() || need.height() > room.height())
        out << name + QStringLiteral(": %1x%2 px of text (%3 lines) in %4x%5")
                          .arg(need.width())
                          .arg(need.height())
                          .arg((need.height() + fm.leading()) / qMax(1, fm.lineSpacing()))
                          .arg(room.width())
                          .arg(room.height());
    for (const QString &by : cut_by_parents(l, l->window()))
        out << name + QStringLiteral(" cut by ") + by;
    if (const QWidget *parent = l->parentWidget())
        for (const QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w != l && w->isVisible() && !w->isWindow() && w->geometry().intersects(l->geometry()))
                out << name + QStringLiteral(" under %1").arg(w->objectName());
    return out;
}

// Opens a window of the program, puts the cursor on a field as a user does
// and gives the label that shows the field's hint.
using HintAt = std::function<QLabel *(MainForm &)>;

// A cell of row 2 of the channel editor's shown group, clicked; the hint in the status bar.
HintAt channel_cell(int column)
{
    return [column](MainForm &m) -> QLabel * {
        m.laatzien(7);
        FormFreq *editor = m.form_freq();
        if (!QTest::qWaitFor([editor] { return editor->isVisible(); }, 10000))
            return nullptr;
        GridView *view = editor->grid_view();
        const QRect cell = view->visualRect(view->grid_model()->index(1, column - 1));
        if (!view->viewport()->rect().contains(cell.center()))
            return nullptr;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        return editor->findChild<QLabel *>(QStringLiteral("Panel1"));
    };
}

} // namespace

Q_DECLARE_METATYPE(HintAt)

void TestScreenFit::status_hint_shows_whole_data()
{
    QTest::addColumn<HintAt>("place");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("beside"); // texts beside the hint in its status line
    // Every column of a conventional group the cursor can reach (Step has no width).
    for (int col : {convcol::freq, convcol::name, convcol::lockout, convcol::tone, convcol::tone_lockout, convcol::att,
                    convcol::alert, convcol::mode, convcol::priority, convcol::comments})
        QTest::addRow("channel editor, %s", layouts::column(0, col).header)
            << channel_cell(col) << column_help_text(kind_at(0, col), 0) << 3; // channels, row, selected rows
}

// The hint of the field under the cursor shows whole in its window at the
// size the program gives it on the small screen, and so does every text
// beside it in the status line (the channel editor's counters).
void TestScreenFit::status_hint_shows_whole()
{
    QFETCH(HintAt, place);
    QFETCH(QString, hint);
    QFETCH(int, beside);
    QVERIFY(!hint.isEmpty());
    Program program;
    MainForm *m = program.start();
    QVERIFY(m);
    QPointer<QLabel> label = place(*m);
    QVERIFY(label);
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), hint, 10000);
    QStringList cut;
    int texts = 0;
    const auto all_whole = [&] {
        cut = not_shown_whole(label);
        texts = 0;
        for (const QLabel *other : label->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (other != label && !other->text().isEmpty()) {
                ++texts;
                cut << not_shown_whole(other);
            }
        return cut.isEmpty();
    };
    // Once the status line has taken the new text in.
    QTRY_VERIFY2_WITH_TIMEOUT(all_whole(), qPrintable(cut.join(QStringLiteral("; "))), 10000);
    QCOMPARE(texts, beside);
    m->close();
}

// ---------------------------------------------------------------- the virtual control's link state

void TestScreenFit::virtual_control_link_state_data()
{
    QTest::addColumn<bool>("pro");
    QTest::addColumn<QSize>("size");       // empty: the size it opens at
    QTest::addColumn<bool>("gave_up");     // the link's long message, else the port's
    QTest::addColumn<bool>("diagnostics"); // made tall enough for them in the font: they show (else they may)
    QTest::newRow("opening size, the port refused") << true << QSize() << false << false;
    QTest::newRow("opening size, the link gave up") << true << QSize() << true << false;
    QTest::newRow("narrowest, the link gave up") << true << QSize(480, 597) << true << false;
    QTest::newRow("taller, the link gave up") << true << QSize(0, 760) << true << false;
    QTest::newRow("basic edition, taller") << false << QSize(0, 760) << true << true;
}

// The status line under the display block shows whole whenever it shows, on
// the small screen at the size the window opens with and after a resize; the
// diagnostics show whole or not at all; no scroll bar the window shows is
// too short to work.
void TestScreenFit::virtual_control_link_state()
{
    QFETCH(bool, pro);
    QFETCH(QSize, size);
    QFETCH(bool, gave_up);
    QFETCH(bool, diagnostics);
    LiveWindowRig r;
    // The watchdog's forty runs at a hundredth of their time and with no
    // slack: nothing answers, so there is nothing for them to wait for.
    timing::set_scale(0.01);
    timing::set_reply_slack(0);
    const auto restore = qScopeGuard([] {
        timing::set_scale(1.0);
        timing::set_reply_slack(TestEnv::kReplySlackMs);
    });
    r.st->edition.is_pro = pro ? 1 : 0;
    if (gave_up) {
        QVERIFY(r.start({QStringLiteral("--silent")})); // a scanner that never answers
    } else {
        port_to_nowhere(*r.st->settings, r.st->comport, r.env);
        r.open();
    }
    Lcd396 *vc = r.win;
    QVERIFY(QTest::qWaitForWindowExposed(vc));
    QCOMPARE(vc->height(), 8955 / 15);
    if (size.isValid()) {
        size.setWidth(size.width() ? size.width() : vc->width());
        vc->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(vc->size(), size, 10000);
    }
    auto *status = vc->findChild<QLabel *>(QStringLiteral("link_status"));
    auto *diag = vc->findChild<QWidget *>(QStringLiteral("diagnostics"));
    QVERIFY(status && diag);
    // The window tells why the link leads nowhere: the port refused as it
    // opens, or the link given up once the watchdog has run out.
    const QString message = gave_up ? live::no_communication_text(QStringLiteral("BCD396T"))
                                    : QStringLiteral("Serial port is not available or used by other software.");
    auto *trace = vc->findChild<QListWidget *>(QStringLiteral("link_trace"));
    QVERIFY(trace);
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), message, 30000);
    if (diagnostics) {
        // Tall enough for them in this font: what the window's layout asks
        // for with the status line shown, and the diagnostics under it;
        // measured once the status strip has told the layout of the line.
        settle_layouts();
        QLayout *root = vc->centralWidget()->layout();
        root->activate();
        const int need = root->sizeHint().height() + root->spacing() + diag->sizeHint().height()
                         + vc->height() - vc->centralWidget()->height();
        if (need > vc->height()) {
            const QSize taller(vc->width(), need);
            vc->resize(taller);
            QTRY_COMPARE_WITH_TIMEOUT(vc->size(), taller, 10000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(diag->isVisible(), 10000);
    }
    // Once the window has laid itself out for the message, and a trace shown
    // holds more lines than it shows at once.
    QTRY_VERIFY_WITH_TIMEOUT(status->isVisible() && (!diag->isVisible() || trace->verticalScrollBar()->maximum() > 0),
                             10000);

    QStringList faults;
    const auto shown_right = [&] {
        faults = short_scroll_bars(vc);
        if (status->height() < status->heightForWidth(status->width()))
            faults << QStringLiteral("status line %1 px high of %2").arg(status->height()).arg(status->heightForWidth(status->width()));
        faults << not_shown_whole(status);
        if (diag->isVisible())
            for (const QString &by : cut_by_parents(diag, vc))
                faults << QStringLiteral("diagnostics cut by ") + by;
        if (diagnostics && !diag->isVisible())
            faults << QStringLiteral("diagnostics hidden with room for them");
        return faults.isEmpty();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(shown_right(), qPrintable(faults.join(QStringLiteral("; "))), 10000);
}

#include "test_screen_fit.moc"
