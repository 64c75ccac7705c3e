#pragma once
#include <QString>

class SimScanner;

// The reply forms of the scanner's published protocol documents, which real
// firmware sends and which differ from the forms the simulator answers in by
// default (--published switches them on):
//  - a refusal is a bare "ERR" or "NG" line, without the command word;
//  - the records GIN, CIN, TIN and TFQ carry one more trailing field, TRN two
//    more, and MEM five values instead of one;
//  - a QGL digit is "0" for a key that no group of the system holds.
namespace sim_layout {

// The reply to `command` in the published layout, from the simulator's own reply.
QString published(const QString &command, const QString &reply, const SimScanner &scanner);

} // namespace sim_layout
