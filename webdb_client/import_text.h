#pragma once
#include "webdb_client/trs_names.h"

#include <QString>

// Texts of the import window's trees and lists: the padding rules of the
// tree lines (the trunk type and flavor names are in trs_names.h).
namespace webdb {


// The number as its shortest decimal text (at most 15 significant digits).
QString double_text(double value);
// Blanks in front (pad_left) or behind (pad_right) up to `width`; longer texts stay.
QString pad_left(const QString &text, int width);
QString pad_right(const QString &text, int width);
// A tone padded to `width`: "NA" and "CSQ" behind, any other tone in front.
QString spc_ct(const QString &tone, int width);
// The text centred in 12 characters (an odd blank goes in front); 12 or more stay.
QString center12(const QString &text);

// The three numbers of a tree key: after the first "d", then after the first
// "s" of what is left, then after the first "c". A missing letter leaves its
// number as it was; a letter not followed by a digit gives 0.
struct NodeKeyNumbers
{
    int c = 0, s = 0, d = 0;
};
NodeKeyNumbers parse_node_key(const QString &key, NodeKeyNumbers start = {});

// Description or alpha tag of a talkgroup or frequency as the lists keep it:
// "," to ";", the double quote to "'", and (when `drop_controls`) tabs, line
// feeds and carriage returns removed.
QString clean_list_text(const QString &text, bool drop_controls = true);

} // namespace webdb
