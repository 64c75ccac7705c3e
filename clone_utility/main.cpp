#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirrex"));
    QMainWindow w;
    w.setObjectName(QStringLiteral("Mirrex"));
    w.setWindowTitle(QStringLiteral("Mirrex"));
    w.show();
    return qapp.exec();
}
