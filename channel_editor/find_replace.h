#pragma once
#include "core/find_replace.h"

#include <QDialog>

class FormFreq;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct AppState;

// The find window `find` ("Find Data In Groups:"): modeless and on top of the
// others; searches the frequency/ID or the name column of every group grid,
// marks the hits, and replaces text in the current group. Closing it clears
// the marks.
class FindWindow : public QDialog
{
    Q_OBJECT
public:
    FindWindow(AppState &state, FormFreq &editor, QWidget *parent = nullptr);

    // "&Find..." (find_only: the replace part hidden) and "Replace" (as it
    // is; a new window shows both parts). One window at a time.
    static FindWindow *open(AppState &state, FormFreq &editor, bool find_only, QWidget *parent);

    bool compact() const;
    void set_compact(bool on);
    int searched_column() const;
    const findrep::FindNext &find_next_pointer() const { return m_next; }

public slots:
    void find_clicked();
    void replace_clicked();
    void find_next();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::vector<Grid *> grids() const;
    // The column option's caption follows the shown system's kind.
    void update_caption();

    AppState &m_st;
    FormFreq &m_editor;
    findrep::FindNext m_next;
    QRadioButton *m_freq = nullptr, *m_name = nullptr;
    QLineEdit *m_find = nullptr, *m_replace = nullptr;
    QFrame *m_replace_part = nullptr;
};
