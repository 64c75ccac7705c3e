// Takes the README's pictures from the running program: the main window with
// a system open, the channel editor with a few channels typed in, and the
// virtual control as the menu opens it. Run it through
// scripts/screenshots.sh, which gives it a private home folder.
#include "channel_editor/form_freq.h"
#include "core/grid.h"
#include "mainwindow/application.h"
#include "mainwindow/mainform.h"
#include "mainwindow/system_tree_view.h"
#include "platform/grid_view.h"
#include "platform/window_registry.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTreeWidgetItem>
#include <cstdio>

namespace {

bool click_node(MainForm *m, const QString &key)
{
    SystemTreeView *tree = m->TreeView1();
    QTreeWidgetItem *item = tree->find(key);
    if (!item)
        return false;
    if (item->parent())
        item->parent()->setExpanded(true);
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    return true;
}

bool save(QWidget *w, const QString &path)
{
    QApplication::processEvents();
    if (!w->grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEK396P"));
    QApplication::setOrganizationName(QStringLiteral("Vurel"));
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    Application app;
    app.start();
    MainForm *m = app.mainform();
    m->resize(1024, 768);
    m->show();
    if (!QTest::qWaitForWindowExposed(m))
        return 1;

    if (!click_node(m, QStringLiteral("SYSTEM1")))
        return 1;
    if (!save(m, out + QStringLiteral("/main_window.png")))
        return 1;

    if (!click_node(m, QStringLiteral("group-1- 1")))
        return 1;
    FormFreq *f = m->form_freq();
    Grid &g = f->memtabel(0);
    const struct
    {
        const char *freq, *name, *tone;
    } channels[] = {{"154.4300", "Fire Dispatch", "Search"},
                    {"155.4750", "County Interop", "156.7"},
                    {"155.7600", "Sheriff Tac", "Search"},
                    {"462.5625", "FRS 1", "67.0"},
                    {"146.5200", "2m Simplex", "Search"}};
    int row = 1;
    for (const auto &c : channels) {
        g.set_text(row, 1, QString::fromLatin1(c.freq));
        g.set_text(row, 2, QString::fromLatin1(c.name));
        g.set_text(row, 4, QString::fromLatin1(c.tone));
        ++row;
    }
    // A click on a frequency cell, as a user would: the status bar shows its help.
    GridView *view = f->grid_view();
    const QModelIndex cell = view->grid_model()->index(1, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    if (!save(m, out + QStringLiteral("/channel_editor.png")))
        return 1;

    // The virtual control as the menu opens it.
    m->vc_1_Click();
    QWidget *vc = forms::find_form(QStringLiteral("lcd396"));
    if (!vc || !QTest::qWaitForWindowExposed(vc))
        return 1;
    if (!save(vc, out + QStringLiteral("/virtual_control.png")))
        return 1;
    vc->close();

    m->close();
    return 0;
}
