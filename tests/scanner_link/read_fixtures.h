#pragma once
// What the read tests share: a small memory, a stand-in for the main window and
// a driver that starts the read once the census is in.
#include "scanner_link/link_rig.h"
#include "link_windows/read_data_command.h"

#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace readfix {

// A conventional, a trunk and a conventional system. Indexes: Alpha 1 (group 2, channel 3),
// Bravo 4 (site 5, group 6, ID 7), Charlie 8 (group 9, channels 10, 11).
inline const QStringList kThree = {
    "SYS,CNV,Alpha", "GRP,A1",    "CIN,One,01554500", //
    "SYS,LTR,Bravo", "GRP,B1",    "TIN,Two,00101",    //
    "SYS,CNV,Charlie", "GRP,C1",  "CIN,Three,01557900", "CIN,Four,01558000",
};

inline QStringList file_lines(const QString &path)
{
    bool ok = false;
    const QStringList l = read_text_lines(path, &ok);
    return ok ? l : QStringList{QStringLiteral("<missing>")};
}

inline QStringList fields_of(const Image::GroupRecord &g) { return {g[1], g[2], g[3], g[4], g[5]}; }

// A main window's stand-in: records what Read Data asks of it.
struct FakeHost
{
    QStringList keys;
    QStringList calls;
    std::function<void(Com396 &)> drive;

    ReadDataHost host()
    {
        ReadDataHost h;
        h.tree_keys = [this] { return keys; };
        h.clear_node = [this] { calls << QStringLiteral("clear_node"); };
        h.vulnode1 = [this](int s) { calls << QStringLiteral("vulnode1 %1").arg(s); };
        h.open_system = [this](int s) { calls << QStringLiteral("open_system %1").arg(s); };
        h.window_opened = [this](Com396 &w) {
            if (drive)
                drive(w);
        };
        return h;
    }
};

// Once the census is in, the read starts by itself.
inline std::function<void(Com396 &)> read_when_connected(LinkRig &rig, int option, bool add = false,
                                                  const QList<int> &rows = {})
{
    return [&rig, option, add, rows](Com396 &w) {
        w.set_periods(rig.periods);
        QObject::connect(&w.census(), &Census::finished, &w, [&w, option, add, rows](Census::End end) {
            if (end != Census::End::Connected)
                return;
            QTimer::singleShot(0, &w, [&w, option, add, rows] {
                if (add)
                    w.findChild<QAbstractButton *>(QStringLiteral("Check2"))->click();
                w.findChild<QAbstractButton *>(QStringLiteral("option1(%1)").arg(option))->click();
                auto *list = w.findChild<QTreeWidget *>(QStringLiteral("ListView1"));
                for (int r : rows)
                    list->topLevelItem(r - 1)->setCheckState(0, Qt::Checked);
                w.findChild<QAbstractButton *>(QStringLiteral("Command5"))->click();
            });
        });
    };
}

} // namespace readfix
