#pragma once
#include <QDialog>
#include <functional>

struct AppState;
class Grid;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

// Netrawl (`csvfile`): frequencies found in clipboard text or a text file,
// chosen by the user and written into the frequency column of the current
// group grid from a start channel on.
class NetrawlWindow : public QDialog
{
    Q_OBJECT
public:
    // target: the current group's grid; its channel rows are the group size.
    NetrawlWindow(AppState &state, Grid &target, QWidget *parent = nullptr);

    QListWidget *List1() const { return m_found; }
    QListWidget *List2() const { return m_selected; }
    QLineEdit *Text2() const { return m_start; }
    int group_size() const { return m_group_size; }

    // Called after Export To Table wrote into the grid.
    std::function<void()> on_written;

    void Command4_Click();  // Import From ClipBoard
    void import_text(const QString &text);
    void Command1_Click();  // Import From File
    void command5_Click();  // All >>
    void Command6_Click();  // << All
    void Command10_Click(); // >>>
    void command20_Click(); // <<<
    void Command7_Click();  // Export To Table
    void Command9_Click();  // Export To Clipboard
    void start_left();      // the start box lost the focus

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList entries(const QListWidget *list) const;
    void set_entries(QListWidget *list, const QStringList &items);
    void move_item(QListWidget *from, QListWidget *to, QListWidgetItem *item);
    void show_counts();
    bool confirm_unselected(const QString &text);

    AppState &m_st;
    Grid &m_grid;
    int m_group_size = 0;
    QListWidget *m_found = nullptr;
    QListWidget *m_selected = nullptr;
    QLabel *m_found_count = nullptr;
    QLabel *m_selected_count = nullptr;
    QLineEdit *m_start = nullptr;
};

// The channel editor's catcher command for a conventional or race system:
// Netrawl over the current group, modal; nothing while the virtual control is open.
// `group_grid` is the current group's grid (null: nothing to do).
void run_netrawl(AppState &st, Grid *group_grid, QWidget *parent = nullptr);
