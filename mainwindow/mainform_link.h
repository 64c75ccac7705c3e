#pragma once
#include "link_windows/read_data_command.h"

class MainForm;

// Read Data and Send Data over the main window: the callbacks of its tree and
// editors, then read_data/send_data of the link windows.
ReadDataHost read_data_host(MainForm &main);
void run_read_data(MainForm &main);
void run_send_data(MainForm &main);
