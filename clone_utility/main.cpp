// Mirrex: backs up a scanner's whole memory into a clone file and restores it.
#include "clone_utility/kloon.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirrex"));
    mirrex::Kloon w;
    w.show();
    return qapp.exec();
}
