#pragma once
#include <QDialog>
#include <QListWidget>
#include <QStringList>
#include <QTimer>
#include <functional>

struct AppState;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// The profile list: takes drops of system files from the window's file list.
class ProfileDropList : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    QWidget *accepted_source = nullptr;
    std::function<void()> on_drop;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// The profile creator `profcreator` ("Profile Creator:"): puts system files of
// any folder together into a profile without loading them. The rules live in
// core/profile_creator; nothing of the image changes.
class ProfCreator : public QDialog
{
    Q_OBJECT
public:
    explicit ProfCreator(AppState &state, QWidget *parent = nullptr);
    ~ProfCreator() override;

    // The folder list moved to `path`: the file list follows it (after the refill timer).
    void set_folder(const QString &path);
    QString folder() const { return m_folder; }
    // Refill of the system file list from the folder.
    void refill();

    void Command10_Click(); // Add
    void Command11_Click(); // Import All
    void drop_files();      // a drop on the profile list
    void remove_entry(int row); // double-click on the profile list
    void Command6_Click();  // Remove Selected files
    void Command1_Click();  // Clear All
    void Command7_Click();  // Clean Up
    void Command4_Click();  // Open Existing Profile
    void Command2_Click();  // Save Profile
    void Command3_Click();  // Close
    void saveprof();

    QStringList entries() const;
    QString profile_datadir() const { return m_prof_datadir; }
    QTreeWidget *ListView1() const { return m_files_view; }
    QListWidget *List1() const { return m_list1; }

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void set_entries(const QStringList &entries);
    void update_counts();
    void fill_folder_list();
    QStringList selected_file_names() const;

    AppState &m_st;
    QString m_folder;
    QStringList m_files;       // the hidden "*.mem" file list of the folder
    QString m_prof_datadir;    // of the profile last opened here
    bool m_closing = false;

    QComboBox *m_drive = nullptr;
    QListWidget *m_dirs = nullptr;
    QLabel *m_dir_label = nullptr;
    QTreeWidget *m_files_view = nullptr;
    ProfileDropList *m_list1 = nullptr;
    QLabel *m_files_count = nullptr;
    QLabel *m_entries_count = nullptr;
    QPushButton *m_import_all = nullptr;
    QPushButton *m_save = nullptr;
    QTimer m_refill;
    QTimer m_counts;
};

// The "Profile Creator" commands: the window, modal; nothing while the
// virtual control or band scope holds the port.
void run_profile_creator(AppState &st, QWidget *parent);
