/*
 * Writes a one-screen JSON description into `dir` and sets QT_QPA_PLATFORM to the offscreen plugin
 * with that file. A QApplication created afterwards then sees a single screen of exactly width by
 * height at 96 DPI and ratio 1.
 */
#include "support/small_screen.h"

#include <QFile>
#include <QString>

bool use_offscreen_screen(const QTemporaryDir &dir, int width, int height)
{
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    // An invalid directory or an unwritable file returns false and leaves the environment variable
    // unchanged.
    if (!dir.isValid() || !f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1, "height": %2,
                              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(width)
                .arg(height)
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    return true;
}
