#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct AppState;
class Com396;
class QWidget;

// What Read Data and Send Data need of the main window and its editors (the
// main window fills it in, see mainwindow/mainform_link.h). Every member may
// be empty (nothing is done for it).
struct ReadDataHost
{
    std::function<void()> check_memtab;             // form_freq.check_memtab of every group grid
    std::function<void(int)> bewaar_fdata;          // the group grids into the slot's working file
    std::function<void(int)> bewaar_global;         // the system parameters window into the image
    std::function<QStringList()> tree_keys;         // keys of the system tree's nodes
    std::function<QStringList()> top_level_keys;    // keys of the tree's top nodes in tree order (Send Data)
    std::function<void()> clear_node;               // removes every node of the system tree
    std::function<void()> add_config_node;
    std::function<void(int)> vulnode1;              // the nodes of one system and its groups in use
    std::function<void(int)> open_system;
    std::function<void()> refresh;                  // the main window's refresh timer and the quick-key refresh
    std::function<void(const QString &)> add_autocomplete; // channel names read
    // Called with the link window before it is shown (tests drive it from here).
    std::function<void(Com396 &)> window_opened;
};

// Read Data (F5): closes an open link window, refuses while the virtual
// control holds the port, commits the current system, runs the link window
// modally with the caption "Read Data" and turns what it read into systems of
// the image and the tree, then opens system 1.
//
// A replace read empties the image only when it has delivered: a read that
// brought nothing leaves image and tree as they were, and one that ended early
// replaces them only when the user agrees. Returns the slots converted.
QList<int> read_data(AppState &st, const ReadDataHost &host, QWidget *parent = nullptr);

// Send Data (F6): closes an open link window, refuses while the virtual control
// holds the port, normalises and commits the current system and runs the link
// window modally with the caption "Send Data" over the systems in tree order.
// The image keeps everything but the cleaned names of the systems sent.
void send_data(AppState &st, const ReadDataHost &host, QWidget *parent = nullptr);
