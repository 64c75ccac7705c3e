#include "core/numtext.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <limits>

namespace num {

double val(const QString &text)
{
    QByteArray digits;
    bool sign_allowed = true;
    bool seen_point = false;
    bool negative = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == ' ' || u == '\t' || u == '\n' || u == '\r')
            continue;
        if (sign_allowed && (u == '-' || u == '+')) {
            negative = u == '-';
            sign_allowed = false;
            continue;
        }
        if (u >= '0' && u <= '9') {
            digits.append(static_cast<char>(u));
            sign_allowed = false;
            continue;
        }
        if (u == '.' && !seen_point) {
            seen_point = true;
            digits.append('.');
            sign_allowed = false;
            continue;
        }
        break;
    }
    if (digits.isEmpty() || digits == ".")
        return 0.0;
    // toDouble reads "." whatever the user's locale (strtod would not).
    const double v = digits.toDouble();
    return negative ? -v : v;
}

int ival(const QString &text)
{
    const double v = std::trunc(val(text));
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

bool is_numeric(const QString &t)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return false;
    int i = 0;
    if (s.at(0) == QLatin1Char('-') || s.at(0) == QLatin1Char('+'))
        ++i;
    bool digit = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isDigit() && c.unicode() < 128)
            digit = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

bool all_digits(QStringView text)
{
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; });
}

QString text(double value)
{
    if (value == 0 || std::isnan(value))
        return QStringLiteral("0");
    // QString::number ignores the user's locale, so the point stays ".".
    QString s = QString::number(value, 'g', 15);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // Write the exponent the way the program's texts show it: 1E+16, 1E-05.
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        QChar sign = exp.at(0);
        exp = exp.mid(1);
        while (exp.size() > 2 && exp.startsWith(QLatin1Char('0')))
            exp.remove(0, 1);
        if (exp.size() < 2)
            exp.prepend(QLatin1Char('0'));
        s = mant + QLatin1Char('E') + sign + exp;
    }
    return s;
}

QString str(double value)
{
    QString s = text(value);
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    if (!s.startsWith(QLatin1Char('-')))
        s.prepend(QLatin1Char(' '));
    return s;
}

double int_floor(double x) { return std::floor(x); }

namespace {

// x as its 15-digit text shows it. Not through val: that stops at an
// exponent, so 1E+16 would come back as 1 and 1E-05 as 1.
double as_shown(double x)
{
    if (!std::isfinite(x))
        return x;
    return QString::number(x, 'g', 15).toDouble();
}

} // namespace

double nearest(double x)
{
    // Work on the 15-digit form so that 2.5 and 0.5 are seen as the halves they print as.
    const double r = as_shown(x);
    if (!std::isfinite(r))
        return r;
    const double f = std::floor(r);
    const double diff = r - f;
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

double round_to(double x, int decimals)
{
    const double p = std::pow(10.0, decimals);
    return nearest(as_shown(x * p)) / p;
}

} // namespace num
