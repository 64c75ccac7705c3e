/*
 * Creates the Qt application, names it, builds and starts the main program, then runs the event
 * loop.
 */
#include "mainwindow/application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZEK396P"));
    QApplication::setOrganizationName(QStringLiteral("Vurel"));
    Application app;
    app.start();
    return qapp.exec();
}
