#pragma once
#include <QString>
#include <QStringView>

// The number rules the program's texts follow everywhere.
namespace num {

// Numeric value of a text: the number formed by its leading numeric
// characters (blanks ignored, an optional sign, digits with at most one "."),
// 0 when there is none. "12abc" is 12, " 1 2.5" is 12.5, "abc" is 0.
double val(const QString &text);

// Whole-number value of a text: val truncated towards zero and clamped to int.
int ival(const QString &text);

// True when the text is a number as a whole (blanks around it allowed).
bool is_numeric(const QString &text);

// True when the text is not empty and holds only the digits 0-9 (no blank,
// sign or point), as the scanner's numeric fields are sent.
bool all_digits(QStringView text);

// A number as text with at most 15 significant digits and no trailing zeros:
// 118 + 3 * 8.33 gives "118.025", 0.5 gives "0.5", -2 gives "-2".
QString text(double value);

// The same with a leading blank for a value that is not negative and without
// the zero before the point: 0.5 gives " .5", 12 gives " 12".
QString str(double value);

// The largest integer not above x.
double int_floor(double x);
// The integer nearest to x, a half going to the even neighbour.
double nearest(double x);
// x rounded to `decimals` places, halves to even, through its 15-digit text so
// that 0.125 stays exact and 1.0049999999 rounds as its text shows.
double round_to(double x, int decimals);

} // namespace num
