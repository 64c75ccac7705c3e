#include "mainwindow/mainform.h"

#include "core/appstate.h"
#include "core/image_ops.h"

#include <QCloseEvent>

MainForm::MainForm(AppState &state, QWidget *parent)
    : QMainWindow(parent), m_st(state)
{
    setObjectName(QStringLiteral("mainform"));
    setAttribute(Qt::WA_DeleteOnClose, false);
}

MainForm::~MainForm() = default;

void MainForm::startup()
{
    init_sysqkeys(m_st);
    setWindowTitle(m_st.edition.main_caption());
    prepare_startup_system(m_st);
    resize(1024, 700);
    show();
}

void MainForm::closeEvent(QCloseEvent *event)
{
    event->accept();
}
