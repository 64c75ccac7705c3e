/*
 * Table-driven tests for the text helpers: frequency checks with band clamping and step snapping,
 * fixed-width formatting and padding, comma-field reading from reply lines, ID formatting,
 * character filters and recording file names. Each _data slot lists inputs with expected outputs,
 * and its partner fetches one row and makes one call. The filter rows carry a function pointer
 * through a registered metatype, so one body checks seven functions.
 */
#include "core/validators.h"

#include <QTest>

class TestValidators : public QObject
{
    Q_OBJECT
private slots:
    void check_freq_data();
    void check_freq();
    void check_trunkfreq_data();
    void check_trunkfreq();
    void format_freq_data();
    void format_freq();
    void pad_freq_data();
    void pad_freq();
    void get_field_data();
    void get_field();
    void get_field_q_data();
    void get_field_q();
    void dec_to_afs_data();
    void dec_to_afs();
    void filters_data();
    void filters();
    void rec_filename_data();
    void rec_filename();
};

// Empty input stays empty, but any other unusable input (blank, "0", text, negative, below 25)
// gives "25.0000". Gaps clamp down to the top of the lower band: 513 and 763.99 give 512.0000, 957
// and 1239.99 give 956.0000, and 1301 gives 1300.0000. A fifth decimal is cut, not rounded.
// Off-step values drop to a 5 kHz step, so 151.8163 becomes 151.8150. Some steps depend on the
// frequency: 118.00833 keeps 8.33 kHz, yet 151.0083 drops to 151.0050; 153.0275 keeps its offset,
// while 160.0025 becomes 160.0000.
void TestValidators::check_freq_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("empty stays empty") << "" << "";
    QTest::newRow("blank") << " " << "25.0000";
    QTest::newRow("zero") << "0" << "25.0000";
    QTest::newRow("not a number") << "abc" << "25.0000";
    QTest::newRow("below band") << "10" << "25.0000";
    QTest::newRow("negative") << "-5" << "25.0000";
    QTest::newRow("512.9 in band") << "512.9" << "512.9000";
    QTest::newRow("513 gap") << "513" << "512.0000";
    QTest::newRow("600 gap") << "600" << "512.0000";
    QTest::newRow("763.99 gap") << "763.99" << "512.0000";
    QTest::newRow("764 band") << "764" << "764.0000";
    QTest::newRow("956.5 band") << "956.5" << "956.5000";
    QTest::newRow("957 gap") << "957" << "956.0000";
    QTest::newRow("1239.99 gap") << "1239.99" << "956.0000";
    QTest::newRow("1240 band") << "1240" << "1240.0000";
    QTest::newRow("1300.5 band") << "1300.5" << "1300.5000";
    QTest::newRow("1300.9 band") << "1300.9" << "1300.9000";
    QTest::newRow("1301 above") << "1301" << "1300.0000";
    QTest::newRow("leading zeros") << "0151.8125" << "151.8125";
    QTest::newRow("6.25 kHz") << "151.8125" << "151.8125";
    QTest::newRow("6.25 kHz fifth decimal cut") << "151.81875" << "151.8187";
    QTest::newRow("12.5 kHz") << "460.0125" << "460.0125";
    QTest::newRow("7.5 kHz") << "160.0275" << "160.0275";
    QTest::newRow("off raster down to 5 kHz") << "151.8163" << "151.8150";
    QTest::newRow("8.33 kHz 083") << "118.00833" << "118.0083";
    QTest::newRow("8.33 kHz 166") << "118.0166" << "118.0166";
    QTest::newRow("8.33 kHz mark void in window") << "151.0083" << "151.0050";
    QTest::newRow("offset 7.5 kHz in window") << "153.0275" << "153.0275";
    QTest::newRow("off every raster in window") << "153.0025" << "153.0000";
    QTest::newRow("offset 7.5 kHz outside window") << "160.0025" << "160.0000";
    // Junk must not reach the comma-separated records.
    QTest::newRow("comma in text") << "151,8125" << "151.0000";
    QTest::newRow("unit after number") << "151.8125MHz" << "151.8125";
    QTest::newRow("trailing blank") << "151 " << "151.0000";
}

void TestValidators::check_freq()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(::check_freq(in), out);
}

void TestValidators::check_trunkfreq_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("on raster") << "851.0125" << "0851.0125";
    QTest::newRow("empty") << "" << "0136.0000";
    QTest::newRow("not a number") << "x" << "0136.0000";
    QTest::newRow("below 136") << "100" << "0136.0000";
    QTest::newRow("gap") << "600" << "0512.0000";
    QTest::newRow("956.5 kept") << "956.5" << "0956.5000";
    QTest::newRow("957") << "957" << "0956.0000";
    QTest::newRow("1300.5") << "1300.5" << "0956.0000";
    QTest::newRow("fifth decimal") << "851.01875" << "0851.0187";
    QTest::newRow("offset 7.5 kHz everywhere") << "160.0025" << "0160.0025";
    QTest::newRow("off raster") << "851.0163" << "0851.0150";
    QTest::newRow("8.33 kHz not a trunk raster") << "160.0083" << "0160.0050";
    QTest::newRow("comma in text") << "851,0125" << "0851.0000";
}

void TestValidators::check_trunkfreq()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(::check_trunkfreq(in), out);
}

// The output is w+1 characters with q-1 decimals. For w=8 and q=5 that is four integer digits and
// four decimals, as in "0851.0125"; for w=6 and q=4 it is "005.500". An oversized integer part is
// kept whole, and the text is then cut to w+1 characters: "1234567.89" becomes "1234567.8".
void TestValidators::format_freq_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("q");
    QTest::addColumn<QString>("out");
    QTest::newRow("851.0125") << "851.0125" << 8 << 5 << "0851.0125";
    QTest::newRow("whole number") << "25" << 8 << 5 << "0025.0000";
    QTest::newRow("point first") << ".5" << 8 << 5 << "0000.5000";
    QTest::newRow("empty") << "" << 8 << 5 << "0000.0000";
    QTest::newRow("cut, not rounded") << "151.81875" << 8 << 5 << "0151.8187";
    QTest::newRow("leading blanks and zeros") << " 00151.8" << 8 << 5 << "0151.8000";
    QTest::newRow("too long") << "1234567.5" << 8 << 5 << "1234567.5";
    QTest::newRow("too long, cut") << "1234567.89" << 8 << 5 << "1234567.8";
    QTest::newRow("other width") << "5.5" << 6 << 4 << "005.500";
}

void TestValidators::format_freq()
{
    QFETCH(QString, in);
    QFETCH(int, w);
    QFETCH(int, q);
    QFETCH(QString, out);
    QCOMPARE(::format_freq(in, w, q), out);
}

// Pads the decimals to n but never cuts them, and drops leading blanks and zeros before the point,
// so "0.5" with n=3 gives ".500".
void TestValidators::pad_freq_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("out");
    QTest::newRow("padded") << "0151.8" << 4 << "151.8000";
    QTest::newRow("nothing cut") << "151.81875" << 4 << "151.81875";
    QTest::newRow("no point") << " 25" << 2 << "25.00";
    QTest::newRow("zero before point goes") << "0.5" << 3 << ".500";
}

void TestValidators::pad_freq()
{
    QFETCH(QString, in);
    QFETCH(int, n);
    QFETCH(QString, out);
    QCOMPARE(::pad_freq(in, n), out);
}

// Builds "0,1,...,count-1", so field k holds the text of k; field 25 of many_fields(30) is "25".
static QString many_fields(int count)
{
    QStringList f;
    for (int i = 0; i < count; ++i)
        f << QString::number(i);
    return f.join(QLatin1Char(','));
}

// Fields are zero-based between commas and the line ends at its first CR or LF. Quotes stay in the
// field. Index 26, and any negative index, gives an empty result even when the field exists.
void TestValidators::get_field_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("out");
    QTest::newRow("reply with CR") << "PWR,123,456\r" << 2 << "456";
    QTest::newRow("CR LF inside") << "A\r\n,B" << 0 << "A";
    QTest::newRow("command word") << "PWR,123" << 0 << "PWR";
    QTest::newRow("no comma, field 1") << "PWR" << 1 << "";
    QTest::newRow("quotes kept") << "CIN,\"ab\",3" << 1 << "\"ab\"";
    QTest::newRow("empty field") << "a,,c" << 1 << "";
    QTest::newRow("field 25") << many_fields(30) << 25 << "25";
    QTest::newRow("field 26 dropped") << many_fields(30) << 26 << "";
    QTest::newRow("negative index") << "a,b" << -1 << "";
}

void TestValidators::get_field()
{
    QFETCH(QString, line);
    QFETCH(int, k);
    QFETCH(QString, out);
    QCOMPARE(::get_field(line, k), out);
}

// Removes the opening quote of the field and keeps a closing quote that has no opener. A nonzero n
// must equal the line's comma count, CR excluded; "X,\"ab\",c" has two commas, so n=3 gives "0".
// An empty or CR-only line gives "0", while a missing field gives empty.
void TestValidators::get_field_q_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("out");
    QTest::newRow("count matches") << "X,\"ab\",c" << 1 << 2 << "ab";
    QTest::newRow("count differs") << "X,\"ab\",c" << 1 << 3 << "0";
    QTest::newRow("no count check") << "X,\"ab\",c" << 1 << 0 << "ab";
    QTest::newRow("CR ignored in count") << "X,\"ab\"\r" << 1 << 1 << "ab";
    QTest::newRow("opening quote only") << "X,\"ab" << 1 << 0 << "ab";
    QTest::newRow("closing quote only kept") << "X,ab\"" << 1 << 0 << "ab\"";
    QTest::newRow("count over whole line") << many_fields(30) << 3 << 29 << "3";
    QTest::newRow("count over whole line, wrong") << many_fields(30) << 3 << 25 << "0";
    QTest::newRow("empty line") << "" << 0 << 0 << "0";
    QTest::newRow("CR only") << "\r" << 0 << 0 << "0";
    QTest::newRow("missing field") << "X,a" << 4 << 0 << "";
}

void TestValidators::get_field_q()
{
    QFETCH(QString, line);
    QFETCH(int, k);
    QFETCH(int, n);
    QFETCH(QString, out);
    QCOMPARE(::get_field_q(line, k, n), out);
}

// Results take the form "NN-NNN". Zero and negatives give "00-000", and 2047 and anything larger
// give "15-157".
void TestValidators::dec_to_afs_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("out");
    QTest::newRow("0") << 0 << "00-000";
    QTest::newRow("negative") << -5 << "00-000";
    QTest::newRow("1") << 1 << "00-001";
    QTest::newRow("agency bit") << 129 << "01-001";
    QTest::newRow("fleet bits") << 123 << "00-153";
    QTest::newRow("2046") << 2046 << "15-156";
    QTest::newRow("2047") << 2047 << "15-157";
    QTest::newRow("above") << 5000 << "15-157";
}

void TestValidators::dec_to_afs()
{
    QFETCH(int, id);
    QFETCH(QString, out);
    QCOMPARE(::dec_to_afs(id), out);
}

using Filter = QString (*)(const QString &);
// QTest::addColumn and QFETCH need a registered metatype to hold the function pointer.
Q_DECLARE_METATYPE(Filter)

void TestValidators::filters_data()
{
    // clean_name turns ',' into ';' and drops '"', '{', '|', '}', '~', 'é' and tab, keeping
    // blanks. clean_alnum keeps only ASCII letters, digits and '_'. compact_name removes
    // separators first and then underscores in pairs: runs of 2 and 4 vanish, and runs of 3 and 5
    // leave one. Thus "a_ _b" loses the blank, becomes "a__b" and then "ab". safe_filename maps
    // path and shell marks to '_'. clean_url keeps address marks, maps ',' and '"' to '_', and
    // drops blanks, "%$'()+!-" and characters past 'z'.
    QTest::addColumn<Filter>("fn");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("clean_name") << Filter(&::clean_name) << "a,b\"c{|}~\u00e9 z\tq" << "a;bc zq";
    QTest::newRow("clean_name keeps z and blank") << Filter(&::clean_name) << " Fire [1] z" << " Fire [1] z";
    QTest::newRow("clean_id") << Filter(&::clean_id) << "I-123.5xi! 7" << "I-123.5i7";
    QTest::newRow("only_digits") << Filter(&::only_digits) << "12a.3-4 " << "12.34";
    QTest::newRow("clean_alnum") << Filter(&::clean_alnum) << "Ab_9 -\u00e9!z" << "Ab_9z";
    QTest::newRow("compact_name separators") << Filter(&::compact_name) << "A - B.c/d\\e:f;g*h" << "ABcdefgh";
    QTest::newRow("compact_name runs of 2 and 3") << Filter(&::compact_name) << "a__b___c" << "ab_c";
    QTest::newRow("compact_name run of 4") << Filter(&::compact_name) << "a____b" << "ab";
    QTest::newRow("compact_name run of 5") << Filter(&::compact_name) << "a_____b" << "a_b";
    QTest::newRow("compact_name run made by removal") << Filter(&::compact_name) << "a_ _b" << "ab";
    QTest::newRow("safe_filename") << Filter(&::safe_filename) << "a,b-c:d;e/f\\g?h*i\"j>k<l" << "a_b_c_d_e_f_g_h_i_j_k_l";
    QTest::newRow("safe_filename keeps the rest") << Filter(&::safe_filename) << "My System (1).mem" << "My System (1).mem";
    QTest::newRow("clean_url address") << Filter(&::clean_url) << "http://x.com/a?b=1&c=2#f" << "http://x.com/a?b=1&c=2#f";
    QTest::newRow("clean_url comma and quote") << Filter(&::clean_url) << "a,b\"c" << "a_b_c";
    QTest::newRow("clean_url removed codes") << Filter(&::clean_url) << "a b%c$d'e(f)g+h!i-j" << "abcdefghij";
    QTest::newRow("clean_url above z") << Filter(&::clean_url) << "{x}~\u00e9|" << "x";
}

void TestValidators::filters()
{
    QFETCH(Filter, fn);
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(fn(in), out);
}

// Separators become '_' and labels left without a value are dropped, so "ID: Freq: 851.0125" gives
// "Freq_851_0125". A blank before a digit disappears ("Ch 12.5" gives "Ch12_5"). Underscore runs
// of three or four leave one, while a run of five leaves two.
void TestValidators::rec_filename_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("separators") << "Sys: Metro > Grp: Police / Ch 12.5" << "Sys_Metro_Grp_Police_Ch12_5";
    QTest::newRow("other marks") << "a?b*c<d\\e" << "a_b_c_d_e";
    QTest::newRow("empty ID before Freq") << "ID: Freq: 851.0125" << "Freq_851_0125";
    QTest::newRow("empty ID, dash, Freq") << "ID:  - Freq: 851.0125" << "Freq_851_0125";
    QTest::newRow("empty Freq") << "Freq: - 851" << "851";
    QTest::newRow("sub 0") << "a-sub-0-b" << "a_b";
    QTest::newRow("empty ID before freq") << "x_ID_freq_1" << "x_freq_1";
    QTest::newRow("case counts") << "freq-.-.sys-A" << "sys_A";
    QTest::newRow("freq sys") << "freq-sys-A" << "sys_A";
    QTest::newRow("sys grp name chain") << "a_sys_grp_name_s_b" << "a_s_b";
    QTest::newRow("three underscores") << "a___b" << "a_b";
    QTest::newRow("four underscores") << "a____b" << "a_b";
    QTest::newRow("five underscores") << "a_____b" << "a__b";
}

void TestValidators::rec_filename()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(::rec_filename(in), out);
}

QTEST_GUILESS_MAIN(TestValidators)
#include "test_validators.moc"
