#pragma once
#include "webdb_client/web_import.h"
#include "webdb_client/webdb_tables.h"

namespace webdb {

class Client;

// The rows and detail labels the import window shows for a trunked system or
// a set of conventional frequencies, made from the client's result tables,
// every row unticked. The window ticks them from its trees before importing.

// Size code of a fleet map block letter: "A" 1 .. "K" 11, "M" 12, "O" 13,
// "Q" 14, "2" 0; anything else empty.
QString lookup_fm(const QString &block);
// Type, flavor, band, band plan rows and fleet map codes of trs_details,
// named through the lookup tables.
TrunkDetails trunk_details(const Tables &t);
// Talkgroups, site frequencies, sites and categories of the fetched system.
// A talkgroup whose category id differs from its category's is left out.
void add_trunk_rows(const Tables &t, ImportRequest &req);
// The frequencies of the categories' subcategories (Subcategory::freqs).
QList<ConvRow> conv_rows(const QList<Category> &cats);

// Fetches a trunked system as the window shows it: sites, details,
// categories, then each category's talkgroups. False at the first call that
// failed; *message then holds the client's text.
bool fetch_trunk_system(Client &client, qint32 sid, QString *message = nullptr);

} // namespace webdb
