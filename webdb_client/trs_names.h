#pragma once
#include <QString>

// Names of the web database's trunk type and flavor numbers; an unlisted
// number gives an empty name.
namespace webdb {

QString trs_type_name(int number);
QString trs_flavor_name(int number);

} // namespace webdb
