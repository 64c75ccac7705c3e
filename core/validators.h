#pragma once
#include <QString>

// Frequency validation for the scanner's bands and channel rasters, and the
// small text helpers that make free texts safe for the scanner, for
// comma-separated files and for file names. None of them fails: a text that
// isn't a number counts as 0. (Deleting a folder tree: folders::delete_folder.)

// Conventional channel frequency in MHz, clamped into the bands and put on a
// raster the scanner knows, at most four decimals, no leading zeros
// ("151.8125", "25.0000"). The empty text stays empty.
QString check_freq(const QString &text);
// Trunk frequency: clamped to 136..956 MHz, on a raster, as "0851.0125".
QString check_trunkfreq(const QString &text);
// Fixed-width frequency text of w + 1 characters with the point at position q
// (1-based): format_freq("851.0125", 8, 5) is "0851.0125". Cuts, never rounds.
QString format_freq(const QString &text, int w, int q);
// Leading blanks and zeros removed, then padded to at least n decimals.
QString pad_freq(const QString &text, int n);

// "," becomes ";", double quotes go, only codes 32..122 stay. No length cut.
QString clean_name(const QString &text);

// Field k (from 0) of a comma-separated line, quotes kept; CR and LF removed
// first. Empty when there is no field k or k > 25.
QString get_field(const QString &line, int k);
// Every field get_field reads, from one split of the line: value(k) of the
// result is get_field(line, k).
QStringList line_fields(const QString &line);
// Field k without its surrounding double quotes. When n > 0 and the line's
// last field index is not n, or the line is empty, the result is "0".
QString get_field_q(const QString &line, int k, int n);

// EDACS decimal talkgroup ID as AFS "AA-FFS"; clamped to "00-000".."15-157".
QString dec_to_afs(int id);

// Character filters: keep digits . - I i / digits . / digits letters _.
QString clean_id(const QString &text);
QString only_digits(const QString &text);
QString clean_alnum(const QString &text);
// Separators * ; : \ / blank - . removed; a run of n underscores left as n mod 2.
QString compact_name(const QString &text);
// , - : ; / \ ? * " > < become "_".
QString safe_filename(const QString &text);
// Web address or call sign: "," and '"' become "_"; kept are # & and codes 46..122.
QString clean_url(const QString &text);
// Recording file name from a live window's display text.
QString rec_filename(const QString &text);
