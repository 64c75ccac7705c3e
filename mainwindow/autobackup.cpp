#include "mainwindow/autobackup.h"

#include "core/appstate.h"

void quick_save_all_backup(AppState &st)
{
    (void)st;
}
