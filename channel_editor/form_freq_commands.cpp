// Commands of the channel editor that are built with the parts that own
// them (system and profile files, table check, table editing, sorting,
// groups and cars, printing). Their menu entries and toolbar icons are in
// place; until those parts arrive the commands do nothing.
#include "channel_editor/form_freq.h"

void FormFreq::check_memtab(int) {}

void FormFreq::quick_save() {}
void FormFreq::tabopen_Click() {}
void FormFreq::savenu_Click() {}
void FormFreq::tabsaveas_Click() {}
void FormFreq::cls_sys_Click() {}
void FormFreq::cs_syst_Click() {}
void FormFreq::open_prof_Click() {}
void FormFreq::save_prof_Click() {}
void FormFreq::save_prof_ass_Click() {}
void FormFreq::close_prof_Click() {}
void FormFreq::open_profie2(const QString &) {}
void FormFreq::imp_btm_Click() {}
void FormFreq::imp_usad_Click() {}
void FormFreq::imp_uasdbatch_Click() {}

void FormFreq::print_list(int) {}
void FormFreq::print_system_sheet(int) {}

// Table operations by name: cut, copy, paste, paste_frequencies, delete,
// cut_lines, copy_lines, paste_lines, shift_up, shift_down, select_all,
// clear_group, cms_channels, cms_groups, find, replace, clear_selected_lines,
// insert_line, remove_empty_current, remove_empty_all, remove_selected_lines,
// cleanup_grids, clear_lockouts, fill_down, fill_series, justify_center,
// justify_left, find_duplicate, find_duplicate_all, remove_duplicate,
// remove_duplicate_all, easy_fill, check_bandplan, check_bandplan_all.
void FormFreq::table_command(const QString &) {}

void FormFreq::sort_nu_a() {}
void FormFreq::sort_nu_d() {}
void FormFreq::sort_column(int, int) {}

void FormFreq::add_channel() {}
void FormFreq::rem_channel() {}
void FormFreq::del_groupie() {}
void FormFreq::sorteercar(int) {}
void FormFreq::showgroup() {}
void FormFreq::group_opslaan() {}
