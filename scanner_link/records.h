#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The value forms of the scanner's memory records and the image's value forms,
// both ways, and the reading of reply records (SIN, TRN, GIN, CIN, TIN, TFQ,
// MCP, QGL, QSL) into the forms the read buffers and the image keep.
// The fields of a reply are those of proto::reply_fields (field 0 the word).
namespace rec {

// ---- system types ----

// Type code of a type word: CNV 0 .. M82C 14, and the older MOT1 1, MOT2 3,
// EDC 8; -1 for any other word.
int type_code_of_word(const QString &word);
// System class of a type word: "1" CNV, "3" RACE, "2" any other word.
QString class_of_word(const QString &word);
// Types that have a TRN record and trunk frequencies: every type but CNV (0) and RACE (12).
bool is_trunk_type(int type_code);
// Text of a type word in the scanner list ("Mot. Type2 - 800" for M82S, ...;
// words are matched on their first characters, an unknown word shows itself).
QString type_list_text(const QString &word);

// ---- common encodings ----

// MHz text -> 8 digits in 100 Hz units (format_freq 8,5 without the point;
// further decimals cut). "851.0125" -> "08510125", "" -> "00000000".
QString freq_to_scanner(const QString &mhz);
// 8 digits -> "0851.0125" (first four, ".", next four).
QString freq_from_scanner(const QString &digits);
bool is_freq8(const QString &text);

// Reply switch -> "Off" / "On" for a field that reads as 0 / 1 ("00" too);
// an empty field stays empty, any other value stays as it is.
QString switch_word(const QString &field);
// Channel-line word -> "0"/"1": "On" gives "1", anything else "0".
QString switch_field(const QString &word);

// System QuickKey: reply "." -> "0" (none), key k -> k + 1 (an empty field gives "1").
QString sys_qkey_from_scanner(const QString &field);
// Stored key + 1 -> "." (none) or the key 0..99.
QString sys_qkey_to_scanner(const QString &stored);
// Group QuickKey: reply "0" -> "10", "." -> "0", 1 or more as received, else empty.
QString group_qkey_from_scanner(const QString &field);
// Stored 1..9 -> "1".."9", 10 -> "0", anything else -> ".".
QString group_qkey_to_scanner(const QString &stored);

// Tone code -> channel-line tone: CTCSS/DCS text, "Search" for 127, else empty.
QString tone_from_scanner(const QString &field);
// Channel-line tone -> code text: table codes, "127" for "Search", else empty.
QString tone_to_scanner(const QString &text);

// TRN fleet map 0..16 -> image 1..17 (value + 1).
QString fleet_from_scanner(const QString &field);
// TRN band step (kHz x 100) -> image kHz as "000.0", or "000.00" for a step
// with a second decimal (625 -> "006.25", 1250 -> "012.5").
QString step_from_scanner(const QString &field);
// Image band step in kHz -> kHz x 100 with at least four digits. A value within
// 0.05 kHz of a scanner step is taken as that step, so "006.3" (6.25 kHz as the
// read stores it) is sent as "0625".
QString step_to_scanner(const QString &stored);

// MCP step code <-> band plan step text ("625" <-> "6.25"); other values unchanged.
QString bandplan_step_text(const QString &code);
QString bandplan_step_code(const QString &text);

// System modulation AUTO/FM/NFM and APCO mode AUTO/MAN/DFLT <-> positions 0..2;
// an unknown word gives empty (the image keeps what it had).
QString sys_mode_from_scanner(const QString &word);
QString apco_mode_from_scanner(const QString &word);
QString sys_mode_to_scanner(int position);
QString apco_mode_to_scanner(int position);

// ---- reply records ----

// Numeric value of an index field (0 when missing or not a number).
int index_field(const QStringList &fields, int k);

// Field k of the reply fields, empty when the reply is shorter.
QString field(const QStringList &fields, int k);

// The new record's index in the reply to a create command (CSY, AGC, AGT, ACC,
// ACT): the number after "WORD," (its leading digits, a minus sign allowed);
// nullopt when the reply does not hold "WORD,".
std::optional<int> created_index(const QString &reply, const QString &word);
// The site under which trunk frequencies are added: field 15 of a SIN reply that
// has exactly the fields 0..16, else 0.
int send_site_index(const QStringList &sin);

// A channel line ("CHN" and 12 quoted cells) from the fields of a CIN reply.
QString channel_line_from_cin(const QStringList &cin);
// A talkgroup line ("CHN" and 7 quoted cells) from the fields of a TIN reply.
QString talkgroup_line_from_tin(const QStringList &tin);
// An empty line of either kind, for a group without channels.
QString empty_channel_line(bool trunk);

// A TFQ reply as a trunk frequency row: frequency (empty unless field 1 has 8
// characters), name (empty), LCN (field 2).
struct TrunkFreqRow
{
    QString freq, name, lcn;
    int next = 0; // field 5
};
TrunkFreqRow trunk_freq_from_tfq(const QStringList &tfq);

// An MCP reply as the 24 band plan fields (index 1..24; index 0 unused):
// edges split as frequencies, eight zeros as empty, steps as texts, offsets as received.
QStringList bandplan_from_mcp(const QStringList &mcp);

// QGL / QSL status: field 1 of a reply of exactly two fields, else "0".
QString status_from_reply(const QStringList &fields);
// A QGL status of ten keys: "1" on, "2" off; any other digit (firmware sends
// "0" for a key no group holds) reads as not set, "2". Other texts unchanged.
QString group_keys_from_scanner(const QString &status);

} // namespace rec
