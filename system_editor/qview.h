#pragma once
#include "system_editor/qkey_lists.h"

#include <functional>

class QComboBox;
class QPrinter;
class QPushButton;
class QRadioButton;

// The QuickKey overview per system `qview` ("QuickKey Layout Viewer And
// Editor:"): all systems under their system keys, ten keys a page, or the
// groups of one system under their group keys. Every switch of page or
// system, "Print" and "Ok" write the lists on screen back to the image.
class QView : public QkeyOverviewBase
{
    Q_OBJECT
public:
    // single 1 (the channel editor's "Overview"): only the groups of cur_syst.
    QView(AppState &state, int qview_single, QWidget *parent = nullptr);
    ~QView() override;

    // Choosing chooser entry `entry` (0 = "All Systems QuickKeys").
    void choose(int entry);
    // Choosing page button p (keys 10p .. 10p+9).
    void choose_page(int p);
    void show_datas();
    void show_datag(int slot);
    void process_new_keys();
    void process_new_keysg();
    // Writes back what is on screen, whichever view it is.
    void write_back();

    void Ok_Click();
    void Cancel_Click();
    void Print_Click();

    int page() const { return m_page; }
    int shown() const { return m_shown; }
    int group_slot() const { return m_group_slot; }
    QComboBox *chooser() const { return m_chooser; }
    QRadioButton *page_button(int p) const { return m_pages[static_cast<size_t>(p)]; }

    // The print goes to the default printer; a test or "print to file" can
    // give the printer to use instead.
    std::function<std::unique_ptr<QPrinter>()> make_printer;

private:
    void label_system_lists();
    void label_group_lists();
    void set_pages_visible(bool on);

    QList<qkeys::Choice> m_choices;
    int m_page = 0;
    int m_shown = 0;
    int m_group_slot = 0;
    QComboBox *m_chooser = nullptr;
    std::array<QRadioButton *, 10> m_pages{};
};

// The main window's and the system parameters window's "Overview" (single 0)
// and the channel editor's "Overview" (single 1): the window, modal. Nothing
// while the virtual control or band scope holds the port. True when it was shown.
bool run_qview(AppState &st, QWidget *parent, int qview_single);
