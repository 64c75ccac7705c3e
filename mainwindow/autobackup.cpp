#include "mainwindow/autobackup.h"

#include "channel_editor/form_freq.h"
#include "core/appstate.h"
#include "mainwindow/mainform.h"
#include "platform/window_registry.h"

void quick_save_all_backup(AppState &st)
{
    // The editors hold the shown system and the tree knows the open ones: the
    // channel editor's quick save does it, silent while autobackup is 1.
    for (QWidget *w : forms::loaded_forms()) {
        auto *main = qobject_cast<MainForm *>(w);
        if (!main || &main->state() != &st || !main->form_freq())
            continue;
        const int was = st.autobackup;
        st.autobackup = 1;
        main->form_freq()->quick_save();
        st.autobackup = was;
        return;
    }
}
