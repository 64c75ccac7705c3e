/*
 * Maps the web database's trunk type and flavor numbers to display names by their position in
 * fixed arrays.
 */
#include "webdb_client/trs_names.h"

#include <array>

namespace webdb {

QString trs_type_name(int number)
{
    // Numbers 0..10 index this array directly; 90 and 91 are the only numbers outside it that have
    // names, and every other number gives an empty string.
    static const std::array<const char *, 11> names = {"Motorola",    "Motorola", "Edacs",   "LTR",
                                                       "MPT-1327",    "TETRA",    "Midland CMS", "OpenSky",
                                                       "Project 25", "iDEN",     "SmarTrunk"};
    if (number >= 0 && number < int(names.size()))
        return QString::fromLatin1(names[size_t(number)]);
    if (number == 90)
        return QStringLiteral("Other");
    if (number == 91)
        return QStringLiteral("Unknown");
    return {};
}

QString trs_flavor_name(int number)
{
    static const std::array<const char *, 30> names = {
        "-",        "Type I",   "Type II",  "Type IIi", "Type II SmartZone", "Type II SmartZone Omnilinx",
        "Standard", "Standard w/ESK", "Networked", "Networked w/ESK", "Narrowband", "Narrowband",
        "Standard", "Multinet", "Passport", "Standard and Passport", "Standard", "Standard",
        "Standard", "Standard", "Standard", "Standard", "Scat", "Type II",
        "Type II Smartnet", "Standard", "Standard", "Standard", "Unknown", "Unknown"};
    // The bounds check stops negative numbers and numbers of 30 or more from indexing past the
    // array; they give an empty string.
    if (number >= 0 && number < int(names.size()))
        return QString::fromLatin1(names[size_t(number)]);
    return {};
}

} // namespace webdb
