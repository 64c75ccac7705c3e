#pragma once
#include "webdb_client/xml_convert.h"

struct AppState;
class QWidget;

// Entry points of the XML page import windows: each shows its one window
// (created on first use, modeless) and returns it. `target` is the system tree
// the windows add their systems to.
QWidget *open_rr_xml_import(AppState &state, const xmlpage::SystemTarget &target, QWidget *parent);
QWidget *open_rr_xml_conventional(AppState &state, const xmlpage::SystemTarget &target, QWidget *parent);
