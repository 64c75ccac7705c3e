// bench_bare_window: the floor of bench_startup. A plain main window with a
// menu bar, shown, and nothing else; prints "shown <RSS kB>" and quits.
#include "bench_shown.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    QMainWindow w;
    for (const char *title : {"&File", "&Edit", "&View", "&Scanner", "&Help"})
        w.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    w.resize(776, 540);
    w.show();
    return bench::report_when_shown(w);
}
