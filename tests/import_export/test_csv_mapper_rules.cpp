/*
 * Unit checks for the CSV mapping rules, driven through plain functions and a CsvMapper that has
 * no window. Bytes go through read_lines or LineReader into text lines. Each line is kept or
 * dropped by LineRules through passes, then split into cells by split_line or clip_cells. The
 * cells are placed in a Grid whose row 0 holds target labels and whose column 0 holds row numbers.
 * Further cases cover the grid commands (paste, fill down, line removal, sort, apply), the fixed
 * catcher CSV output, the status texts and the parsing of stored window positions.
 */
#include "core/grid.h"
#include "core/table_ops.h"
#include "import_export/catcher_csv.h"
#include "import_export/csv_mapper.h"
#include "import_export/csv_mapper_rules.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace csvmap;

namespace {

// Cells of row r from column 1 up to the last non-empty one, "|" between.
QString row_text(const Grid &g, int r)
{
    // last stays 0 when every cell is empty, so an empty row yields an empty string. Cells after
    // the last filled one are left out, so cells x, y, (empty), (empty) give "x|y". Column 0 is
    // never read.
    int last = 0;
    for (int c = 1; c < g.cols(); ++c)
        if (!g.text(r, c).isEmpty())
            last = c;
    QStringList out;
    for (int c = 1; c <= last; ++c)
        out << g.text(r, c);
    return out.join(QLatin1Char('|'));
}

// A grid with data rows given as "a,b,c" from column 1.
Grid data_grid(const QStringList &rows, int cols = 5)
{
    // The grid has one more row than there are data lines because row 0 is the label row. Data
    // starts at row 1, column 1, and the fill never touches column 0.
    Grid g(int(rows.size()) + 1, cols);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows.at(r).split(QLatin1Char(','));
        for (int c = 0; c < cells.size(); ++c)
            g.set_text(r + 1, c + 1, cells.at(c));
    }
    // This runs once all text is set, and the tests later expect column 0 to carry row numbers.
    g.number_rows();
    return g;
}

QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, so a missing file compares like an empty
    // one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each private slot is a QTest case. A slot ending in _data builds the table that QTest feeds, row
// by row, to the slot of the same name without the suffix.
class TestCsvMapperRules : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void reading_limit();
    void reading_guards();
    void line_rules_data();
    void line_rules();
    void splitting_data();
    void splitting();
    void clipboard_data();
    void clipboard();
    void clipboard_limit();
    void auto_target_data();
    void auto_target();
    void auto_filter_rows();
    void open_fills_grid();
    void open_odd_files();
    void clipboard_intake();
    void catcher_lines();
    void catcher_file();
    void catcher_name_data();
    void catcher_name();
    void paste_data();
    void paste();
    void remove_empty_lines();
    void line_commands();
    void sort_and_apply();
    void status_panels();
    void stored_position_data();
    void stored_position();
};

void TestCsvMapperRules::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("last line without break") << QByteArray("a,b\r\nc,d") << QStringList{"a,b", "c,d"};
    QTest::newRow("CR LF CR LF at end adds nothing") << QByteArray("a\r\nb\r\n\r\n") << QStringList{"a", "b"};
    // Two leading breaks give one empty line, not two: "\r\n\r\n" followed by "a,b" yields {"",
    // "a,b"}.
    QTest::newRow("leading break gives one empty line") << QByteArray("\r\n\r\na,b") << QStringList{"", "a,b"};
    // A CR and an LF with dropped bytes between them (here 0x01 and a tab) still form a single
    // break.
    QTest::newRow("dropped codes between breaks") << QByteArray("a\r\x01\t\nb") << QStringList{"a", "b"};
    // The explicit length 13 keeps the embedded NUL inside the array. NUL, the bytes from 0x80 up
    // and 0x1d vanish, while 0x0b, 0x0c and 0x7f stay in the line.
    QTest::newRow("high and control codes dropped") << QByteArray("1\0,\xe9t\xc3\xa9\x1d,x\x0b\x0c\x7f", 13)
                                                    << QStringList{"1,t,x\x0b\x0c\x7f"};
    // The byte order mark consists of high bytes and every other byte is NUL, so both are dropped
    // and the text reads as plain lines. The length is given because of the NULs.
    QTest::newRow("UTF-16 text reads as plain") << QByteArray("\xff\xfe" "a\0,\0b\0\r\0\n\0c\0", 13)
                                               << QStringList{"a,b", "c"};
    // Bytes after the last break that are all dropped leave no trailing empty line.
    QTest::newRow("only dropped after last break") << QByteArray("a\n\x80\x81") << QStringList{"a"};
    QTest::newRow("empty") << QByteArray() << QStringList{};
}

void TestCsvMapperRules::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const ReadResult r = read_lines(bytes);
    QCOMPARE(r.lines, lines);
    QVERIFY(!r.too_large);
    // Fed in one-byte pieces the result is the same.
    LineReader reader;
    // Fed one byte at a time, a CR and its LF arrive in separate calls. The lines match only if
    // such a split break still counts once.
    for (char c : bytes)
        reader.feed(&c, 1);
    QCOMPARE(reader.finish().lines, lines);
}

void TestCsvMapperRules::reading_limit()
{
    QByteArray big;
    for (int i = 1; i <= 20000; ++i)
        big += QByteArray::number(i) + ",146.5200,X\r\n";
    // QBuffer exercises the read_lines overload that takes a device instead of a byte array.
    QBuffer buf(&big);
    buf.open(QIODevice::ReadOnly);
    const ReadResult r = read_lines(buf);
    // Line i reads "i,146.5200,X", so a last kept line numbered 14501 means the first kLineLimit
    // lines are kept, the rest are dropped and too_large is set.
    QVERIFY(r.too_large);
    QCOMPARE(r.lines.size(), kLineLimit);
    QCOMPARE(r.lines.last(), QStringLiteral("14501,146.5200,X"));

    // Two lines stay far below the limit and must not be flagged.
    const ReadResult small = read_lines(QByteArray("1\r\n2\r\n"));
    QVERIFY(!small.too_large);
}

void TestCsvMapperRules::reading_guards()
{
    // A line longer than the guard is skipped, its neighbours are kept.
    QByteArray bytes = "a,1\r\n" + QByteArray(kMaxLineChars + 10, 'x') + "\r\nb,2";
    ReadResult r = read_lines(bytes);
    QCOMPARE(r.lines, (QStringList{"a,1", "b,2"}));
    QCOMPARE(r.skipped, 1);

    QVERIFY(!read_file_lines(QStringLiteral("/nonexistent/file.csv")).opened);
}

void TestCsvMapperRules::line_rules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("pass");
    // line_rules decodes each rule name. "comma" keeps the default comma rule, and every other
    // name turns it off first, so each row tests one rule on its own.
    QTest::newRow("comma default pass") << "comma" << "1,2" << true;
    QTest::newRow("comma default drop") << "comma" << "no comma here" << false;
    // With every rule off, any line passes, including the empty one.
    QTest::newRow("none ticked") << "none" << "" << true;
    // A frequency counts only outside the first field: "146.520,Repeater" fails while
    // "1,146.520,Repeater" passes.
    QTest::newRow("freq in first field") << "freq" << "146.520,Repeater" << false;
    QTest::newRow("freq in second field") << "freq" << "1,146.520,Repeater" << true;
    // 1300.0 and 25.0 fall outside the accepted range, while 146.52 lies inside it. A value also
    // needs a decimal point, since "146" fails.
    QTest::newRow("freq 1300 too high") << "freq" << "1,1300.0,X" << false;
    QTest::newRow("freq 25 too low") << "freq" << "1,25.0,X" << false;
    QTest::newRow("freq without point") << "freq" << "1,146,X" << false;
    // Letters around the number are skipped and blanks inside it are ignored, so "1 46.5" reads as
    // 146.5. A second point, as in "2.5.5", makes the field fail.
    QTest::newRow("freq amid letters") << "freq" << "1,f 146.52 MHz,X" << true;
    QTest::newRow("freq second point stops") << "freq" << "1,2.5.5,X" << false;
    QTest::newRow("freq blanks ignored") << "freq" << "1,1 46.5,X" << true;
    // digitsN sets digit_run to N, and a field needs N digits in an unbroken run. So "12" fails
    // for 3 and "1x2" fails for 2.
    QTest::newRow("digits 3 short") << "digits3" << "A,12,B" << false;
    QTest::newRow("digits 3 ok") << "digits3" << "A,123,B" << true;
    QTest::newRow("digits 2 split by letter") << "digits2" << "A,1x2,B" << false;
    QTest::newRow("dash") << "dash" << "a,b-c" << true;
    QTest::newRow("dash missing") << "dash" << "a,b" << false;
    // The string rule is case-sensitive, and an empty text lets every line pass.
    QTest::newRow("string exact case") << "string:Fire" << "1,Fire" << true;
    QTest::newRow("string other case") << "string:Fire" << "1,FIRE" << false;
    QTest::newRow("string empty passes") << "string:" << "1,x" << true;
}

void TestCsvMapperRules::line_rules()
{
    QFETCH(QString, rule);
    QFETCH(QString, line);
    QFETCH(bool, pass);
    // LineRules starts from its defaults. Only the "comma" rows rely on comma being on by default.
    LineRules r;
    if (rule != QLatin1String("comma"))
        r.comma = false;
    if (rule == QLatin1String("freq"))
        r.frequency = true;
    if (rule.startsWith(QLatin1String("digits"))) {
        r.digits = true;
        // The last character of the rule name is the run length, so "digits3" gives 3.
        r.digit_run = rule.right(1).toInt();
    }
    // dash is assigned on every row, so it is false unless the rule is "dash".
    r.dash = rule == QLatin1String("dash");
    if (rule.startsWith(QLatin1String("string:"))) {
        r.string = true;
        // mid(7) drops the seven characters of "string:", leaving the text to look for.
        r.text = rule.mid(7);
    }
    QCOMPARE(passes(line, r), pass);
}

void TestCsvMapperRules::splitting_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    // fm becomes FM, wfm becomes WFM, ON becomes On and OFF becomes Off, while other cells keep
    // their case.
    QTest::newRow("modes and on/off") << "1,fm,ON,x" << QStringList{"1", "FM", "On", "x"};
    QTest::newRow("off and wfm") << "2,wfm,OFF" << QStringList{"2", "WFM", "Off"};
    // Quotes are stripped but do not protect a comma. "Fire, North" becomes two cells, and the
    // second keeps its leading blank.
    QTest::newRow("quotes removed, comma still cuts") << "1,\"Fire, North\",x"
                                                      << QStringList{"1", "Fire", " North", "x"};
    // A trailing comma yields an empty last cell.
    QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
    // The literal is split after \x0b so the hex escape does not swallow the following b. \x0b and
    // \x0c are removed from the cells.
    QTest::newRow("control chars dropped") << QString("a\x0b" "b,c\x0c") << QStringList{"ab", "c"};
}

void TestCsvMapperRules::splitting()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    QCOMPARE(split_line(line), cells);
}

void TestCsvMapperRules::clipboard_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    // clip_cells cuts at the first run of blanks only. The first word becomes one cell, and the
    // rest of the line, blanks included, becomes the second.
    QTest::newRow("two words and more") << "146.52 Fire Dept North" << QStringList{"146.52|Fire Dept North"};
    // A run of three blanks still counts as one cut, and clip_lines removes the CR LF.
    QTest::newRow("three blanks between") << "a   b\r\n" << QStringList{"a|b"};
    // Without a break, a single word still gets an empty second cell, while "Alpha\n" gives one
    // cell only.
    QTest::newRow("one word") << "Alpha" << QStringList{"Alpha|"};
    QTest::newRow("one word with break") << "Alpha\n" << QStringList{"Alpha"};
    // A leading blank makes the first cell empty, and the whole rest of the line goes into the
    // second.
    QTest::newRow("leading blank") << " x y" << QStringList{"|x y"};
    // Tabs, é and ~ are dropped, so "a\tb" joins to "ab". Empty and blank-only lines disappear,
    // which leaves two rows.
    QTest::newRow("tabs and high chars removed") << QString::fromUtf8("a\tb c\u00e9~\n\n \nd e")
                                                  << QStringList{"ab|c", "d|e"};
}

void TestCsvMapperRules::clipboard()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QStringList got;
    for (const QString &line : clip_lines(text))
        got << clip_cells(line).join(QLatin1Char('|'));
    QCOMPARE(got, rows);
}

void TestCsvMapperRules::clipboard_limit()
{
    // The cut falls inside the second line: after 57990 letters and the two break characters, only
    // 8 of the 20 b's are kept.
    const QString text = QString(57990, QLatin1Char('a')) + QStringLiteral("\r\nbbbbbbbbbbbbbbbbbbbb");
    const QStringList lines = clip_lines(text);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1), QString(8, QLatin1Char('b')));
}

void TestCsvMapperRules::auto_target_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("target");
    QTest::newRow("Frequency") << "Frequency" << "Frequency (MHz)";
    // TSQL goes to Subtone even though it begins with TS, which on its own gives Step.
    QTest::newRow("TSQL is subtone not step") << "TSQL" << "Subtone";
    QTest::newRow("VIDEO holds ID") << "VIDEO" << "Trunk ID";
    // Upper-case MODE labels nothing, while the value FM maps to Mode. A plain frequency such as
    // 146.52 maps to nothing too.
    QTest::newRow("MODE labels nothing") << "MODE" << "";
    QTest::newRow("FM value") << "FM" << "Mode";
    QTest::newRow("TS") << "TS" << "Step";
    QTest::newRow("SKIP") << "SKIP" << "LockOut";
    QTest::newRow("ATT") << "ATT" << "Attenuator On/Off";
    QTest::newRow("plain number") << "146.52" << "";
}

void TestCsvMapperRules::auto_target()
{
    QFETCH(QString, cell);
    QFETCH(QString, target);
    const int t = csvmap::auto_target(cell);
    // A negative index means there is no target, and it is compared as an empty label.
    QCOMPARE(t < 0 ? QString() : column_targets().at(t), target);
}

void TestCsvMapperRules::auto_filter_rows()
{
    // The 30 × 25 grid is larger than the area auto_filter scans.
    Grid g(30, 25);
    g.set_text(21, 1, QStringLiteral("FM"));   // row 21: out of reach
    g.set_text(20, 2, QStringLiteral("FM"));
    g.set_text(3, 3, QStringLiteral("tgid"));
    g.set_text(5, 3, QStringLiteral("FREQ")); // the first hit decides
    g.set_text(1, 23, QStringLiteral("FM"));  // beyond column 21
    // t has one entry per target column, with index c - 1 for grid column c. Column 1 gets -1
    // because its only FM is in row 21. Column 2 gets 9 from the FM in row 20. Column 3 gets 2
    // from "tgid" in row 3 rather than from the later FREQ.
    const std::vector<int> t = csvmap::auto_filter(g);
    QCOMPARE(int(t.size()), kTargetCols);
    QCOMPARE(t[0], -1);
    QCOMPARE(t[1], 9);
    QCOMPARE(t[2], 2);
}

void TestCsvMapperRules::open_fills_grid()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ch.csv"));
    // The last line has no comma, so the default comma rule drops it and three lines remain.
    write_text_file(path, QStringLiteral("Ch,Freq,Name\r\n1,146.5200,Repeater\r\n2,155.475,Fire\r\nnot data"));
    CsvMapper m;
    m.open_file(path);
    // Rows are the kept lines plus 10 (3 + 10 = 13). Three fields leave the width at 10 columns.
    QCOMPARE(m.trunkgrid.rows(), 13);
    QCOMPARE(m.trunkgrid.cols(), 10);
    // Row 1 stays empty because file lines start at row 2.
    QCOMPARE(row_text(m.trunkgrid, 1), QString());
    QCOMPARE(row_text(m.trunkgrid, 2), QStringLiteral("Ch|Freq|Name"));
    QCOMPARE(row_text(m.trunkgrid, 3), QStringLiteral("1|146.5200|Repeater"));
    QCOMPARE(row_text(m.trunkgrid, 4), QStringLiteral("2|155.475|Fire"));
    // Column 0 numbers every row, row 0 included, and the raw lines are not kept once the grid is
    // filled.
    QCOMPARE(m.trunkgrid.text(12, 0), QStringLiteral("12"));
    QCOMPARE(m.trunkgrid.text(0, 0), QStringLiteral("0"));
    QVERIFY(m.csv_lines.isEmpty());
    // "Freq" is none of the words (exact case): no label.
    QCOMPARE(m.trunkgrid.text(0, 2), QString());

    write_text_file(path, QStringLiteral("#,Frequency,Name,Mode\r\n1,146.52,Fire,FM\r\n"));
    m.open_file(path);
    // Columns 2 and 4 get targets 1 and 9 and show those labels in row 0. Columns 1 and 3 get
    // neither a target nor a label.
    QCOMPARE(m.trunkgrid.text(0, 1), QString());
    QCOMPARE(m.trunkgrid.text(0, 2), QStringLiteral("Frequency (MHz)"));
    QCOMPARE(m.trunkgrid.text(0, 3), QString());
    QCOMPARE(m.trunkgrid.text(0, 4), QStringLiteral("Mode"));
    QCOMPARE(m.target(2), 1);
    QCOMPARE(m.target(4), 9);

    // A wide line widens the grid.
    write_text_file(path, QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));
    m.open_file(path);
    // Twelve fields need columns 1 to 12 beside column 0, so the grid grows to 13 columns and the
    // last field lands at row 2, column 12.
    QCOMPARE(m.trunkgrid.cols(), 13);
    QCOMPARE(m.trunkgrid.text(2, 12), QStringLiteral("12"));
}

void TestCsvMapperRules::open_odd_files()
{
    QTemporaryDir dir;
    CsvMapper m;
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    // The temporary QFile creates an empty file and closes it when the statement ends.
    QFile(empty).open(QIODevice::WriteOnly);
    QVERIFY(!m.open_file(empty).too_large);
    // An empty file still leaves a blank grid of 100 rows.
    QCOMPARE(m.trunkgrid.rows(), 100);
    QCOMPARE(row_text(m.trunkgrid, 2), QString());

    QVERIFY(!m.open_file(dir.filePath(QStringLiteral("missing.csv"))).opened);
    // A missing file leaves the grid as it was, still 100 rows.
    QCOMPARE(m.trunkgrid.rows(), 100);

    // A line with thousands of fields is skipped, not spread over the grid.
    const QString wide = dir.filePath(QStringLiteral("wide.csv"));
    QFile f(wide);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("1,146.5,A\r\n" + QByteArray(5000, ',') + "\r\n2,147.5,B\r\n");
    f.close();
    m.open_file(wide);
    // 5000 commas make 5001 fields. That line is skipped and the width stays 10. The next line
    // lands in row 3, right after the first line in row 2, so the skipped line takes no row.
    QCOMPARE(m.trunkgrid.cols(), 10);
    QCOMPARE(row_text(m.trunkgrid, 3), QStringLiteral("2|147.5|B"));
}

void TestCsvMapperRules::clipboard_intake()
{
    CsvMapper m;
    // measure is replaced by 100 units per character so that the column widths are predictable.
    m.measure = [](const QString &t) { return int(t.size()) * 100; };
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("146.%1 Fire Department North Station\r\n").arg(i);
    m.from_clipboard(text);
    // Clipboard lines start at row 1, whereas file lines start at row 2, so twelve lines fill rows
    // 1 to 12.
    QCOMPARE(m.trunkgrid.cols(), 10);
    QCOMPARE(m.trunkgrid.rows(), 14);   // one empty row below the twelfth
    QCOMPARE(row_text(m.trunkgrid, 12), QStringLiteral("146.11|Fire Department North Station"));
    // Row 0 shows column numbers and column 0 shows row numbers after a clipboard import too.
    QCOMPARE(m.trunkgrid.text(0, 9), QStringLiteral("9"));
    QCOMPARE(m.trunkgrid.text(13, 0), QStringLiteral("13"));
    // "Fire Department North Station" has 29 characters, so column 2 gets 29 × 100 + 500 = 3400.
    // Column 3 holds no text and is expected at 1000.
    QCOMPARE(m.trunkgrid.col_width(2), 29 * 100 + 500);
    QCOMPARE(m.trunkgrid.col_width(3), 1000);
}

void TestCsvMapperRules::catcher_lines()
{
    Grid g(5, 5);   // New's empty grid
    // The first output line is a fixed header in place of row 0, and each further grid row gives
    // one line, so 5 rows give 5 lines.
    const QStringList lines = catcher_csv::lines(g);
    // Each cell, column 0 included, is followed by a comma, so 5 empty cells give 5 commas.
    QCOMPARE(lines, (QStringList{"Netrawlex,data,Vurel,The Netherlands", ",,,,,", ",,,,,", ",,,,,", ",,,,,"}));

    Grid h(9, 10);
    h.set_text(7, 0, QStringLiteral("7"));
    h.set_text(7, 1, QStringLiteral("146.5200"));
    h.set_text(7, 2, QStringLiteral("Repeater"));
    h.set_text(0, 1, QStringLiteral("Frequency (MHz)"));
    const QStringList hl = catcher_csv::lines(h);
    QCOMPARE(hl.size(), 9);
    // Row 7 gives its number from column 0, two filled cells and seven empty ones: ten cells
    // followed by ten commas.
    QCOMPARE(hl.at(7), QStringLiteral("7,146.5200,Repeater,,,,,,,,"));
}

void TestCsvMapperRules::catcher_file()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    Grid g(3, 3);
    g.set_text(1, 1, QStringLiteral("Caf\u00e9"));
    g.set_text(2, 2, QStringLiteral("a,b"));   // written as it is
    QVERIFY(catcher_csv::write(path, g));
    // é is written as the single byte 0xe9, lines end in CR LF, and "a,b" goes out unquoted.
    QCOMPARE(file_bytes(path), QByteArray("Netrawlex,data,Vurel,The Netherlands\r\n,Caf\xe9,,\r\n,,a,b,\r\n"));
    // A failed write leaves the old file as it was.
    QVERIFY(!catcher_csv::write(dir.filePath(QStringLiteral("no/such/dir/x.csv")), g));
}

void TestCsvMapperRules::catcher_name_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("used");
    // ".csv" is added only when the file name itself has no point. A point in a folder name does
    // not count, an existing extension is kept and an empty choice stays empty.
    QTest::newRow("no point") << "/tmp/list" << "/tmp/list.csv";
    QTest::newRow("txt kept") << "/tmp/list.txt" << "/tmp/list.txt";
    QTest::newRow("point in folder only") << "/tmp/a.b/list" << "/tmp/a.b/list.csv";
    QTest::newRow("empty") << "" << "";
}

void TestCsvMapperRules::catcher_name()
{
    QFETCH(QString, chosen);
    QFETCH(QString, used);
    QCOMPARE(catcher_csv::file_name(chosen), used);
}

void TestCsvMapperRules::paste_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("rows");
    // The trailing CR LF adds no empty row, so only rows 1 and 2 change, in columns 1 and 2, and
    // column 3 keeps z.
    QTest::newRow("CR LF end pastes its lines only")
        << "a\tb\r\nc\td\r\n" << 1 << 1 << QStringList{"a|b|z", "c|d|z", "x|y|z", "x|y|z"};
    // A lone CR also breaks lines. Pasting at row 4, column 3 of a 5 × 5 grid leaves room for one
    // row and two columns, so 1 and 2 land while 3 and the whole second line are dropped.
    QTest::newRow("block cut at the edge")
        << "1\t2\t3\r4\t5\t6" << 4 << 3 << QStringList{"x|y|z", "x|y|z", "x|y|z", "x|y|1|2"};
    QTest::newRow("empty changes nothing") << "" << 1 << 1 << QStringList{"x|y|z", "x|y|z", "x|y|z", "x|y|z"};
    // A clipboard holding only an LF has no line to paste.
    QTest::newRow("only LF changes nothing") << "\n" << 1 << 1 << QStringList{"x|y|z", "x|y|z", "x|y|z", "x|y|z"};
}

void TestCsvMapperRules::paste()
{
    QFETCH(QString, clip);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QStringList, rows);
    // Four x,y,z rows fill a 5 × 5 grid, and the paste is anchored at the single selected cell.
    Grid g = data_grid({"x,y,z", "x,y,z", "x,y,z", "x,y,z"});
    g.select(row, col, row, col);
    csvmap::paste(g, clip);
    // The grid never grows, whatever the clipboard holds.
    QCOMPARE(g.rows(), 5);
    QCOMPARE(g.cols(), 5);
    QStringList got;
    for (int r = 1; r < g.rows(); ++r)
        got << row_text(g, r);
    QCOMPARE(got, rows);
}

void TestCsvMapperRules::remove_empty_lines()
{
    // Rows 1, 3 and 5 are empty. Removing them shrinks the grid to the label row plus the two
    // filled rows.
    Grid g = data_grid({"", "b,2", "", "d,4", ""});
    g.set_text(0, 1, QStringLiteral("Mode"));
    Grid temp;
    csvmap::remove_empty_lines(g, temp);
    QCOMPARE(g.rows(), 3);
    QCOMPARE(row_text(g, 1), QStringLiteral("b|2"));
    QCOMPARE(row_text(g, 2), QStringLiteral("d|4"));
    // The row 0 labels survive and column 0 is renumbered.
    QCOMPARE(g.text(0, 1), QStringLiteral("Mode"));
    QCOMPARE(g.text(2, 0), QStringLiteral("2"));

    // A grid with nothing in it keeps all six rows instead of shrinking to the label row.
    Grid blank(6, 4);
    csvmap::remove_empty_lines(blank, temp);
    QCOMPARE(blank.rows(), 6);
}

void TestCsvMapperRules::line_commands()
{
    // Fill Down over rows 4 to 7 of columns 2 and 3.
    Grid g = data_grid({"1,a,b", "2,c,d", "3,e,f", "4,g,h", "5,i,j", "6,k,l", "7,m,n", "8,o,p"});
    // Row 4 is the top of the selection, so its g and h are copied into rows 5 to 7. Column 1
    // keeps its own numbers, and row 8, outside the selection, is untouched.
    g.select(4, 2, 7, 3);
    tableops::fill_down(g);
    for (int r = 5; r <= 7; ++r)
        QCOMPARE(row_text(g, r), QStringLiteral("%1|g|h").arg(r));
    QCOMPARE(row_text(g, 8), QStringLiteral("8|o|p"));

    // Remove Selected Line(s): the rest moves up, the grid keeps its rows.
    g.select(2, 1, 3, 1);
    tableops::remove_selected_lines(g);
    QCOMPARE(g.rows(), 9);
    QCOMPARE(row_text(g, 2), QStringLiteral("4|g|h"));
    QCOMPARE(row_text(g, 7), QString());
    QCOMPARE(g.text(7, 0), QStringLiteral("7"));

    // Select All takes the row numbers too.
    csvmap::select_all(g);
    // The copied block begins at row 1 and column 0. Cells are separated by tabs and rows by CR,
    // and the empty fifth cell leaves a tab at the end of the line.
    QCOMPARE(g.clip().section(QLatin1Char('\r'), 0, 0), QStringLiteral("1\t1\ta\tb\t"));
}

void TestCsvMapperRules::sort_and_apply()
{
    Grid g = data_grid({"10,x", "9,y", "100,z"});
    g.select(1, 1, 3, 1);
    bool ascending = true;
    // Sorting is numeric: 10, 9, 100 become 9, 10, 100, where text order would put 100 before 9.
    // Whole rows move with the key while column 0 keeps 1, 2, 3.
    QVERIFY(csvmap::sort_column(g, ascending));
    QCOMPARE(row_text(g, 1) + ";" + row_text(g, 2) + ";" + row_text(g, 3), QStringLiteral("9|y;10|x;100|z"));
    QCOMPARE(g.text(1, 0), QStringLiteral("1"));
    // The same flag now sorts descending, so the first call must have set it to false, and after
    // the second call it reads true again.
    QVERIFY(csvmap::sort_column(g, ascending));
    QCOMPARE(row_text(g, 1) + ";" + row_text(g, 3), QStringLiteral("100|z;9|y"));
    QVERIFY(ascending);
    g.select(1, 1, 3, 2);
    // A selection spanning two columns is refused.
    QVERIFY(!csvmap::sort_column(g, ascending));

    g.select(1, 2, 2, 2);
    // An empty search text changes nothing.
    apply(g, ApplyOption::Replace, QString(), QStringLiteral("Q"));
    QCOMPARE(g.text(1, 2), QStringLiteral("z"));
    // After the descending sort, column 2 reads z, x, y. Upper acts only on the selected rows 1
    // and 2, so row 3 keeps y.
    apply(g, ApplyOption::Upper);
    QCOMPARE(g.text(1, 2) + g.text(2, 2) + g.text(3, 2), QStringLiteral("ZXy"));
    apply(g, ApplyOption::Replace, QStringLiteral("X"), QStringLiteral("ab"));
    QCOMPARE(g.text(2, 2), QStringLiteral("ab"));
    apply(g, ApplyOption::Lower);
    QCOMPARE(g.text(1, 2), QStringLiteral("z"));
}

void TestCsvMapperRules::status_panels()
{
    Grid g(10, 6);
    g.select(2, 1, 5, 3);
    const auto t = status_texts(g);
    // Rows 2 to 5 count as 4 and columns 1 to 3 count as 3. Row and Col give the start of the
    // selection, and RowSel and ColSel give its end.
    QCOMPARE(t[0], QStringLiteral("Selection: 4 Rows x 3 Cols"));
    QCOMPARE(t[1] + t[2] + t[3] + t[4], QStringLiteral("Row:2RowSel:5Col:1ColSel:3"));
}

void TestCsvMapperRules::stored_position_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("size");
    // With a 15000 screen, the position 14000 (the screen less 1000) is refused but the same value
    // is accepted as a size. A size of 1000 is refused as too small. Zero, text that is no number
    // and empty text give -1 from both.
    QTest::newRow("plain") << "2000" << 2000 << 2000;
    QTest::newRow("zero") << "0" << -1 << -1;
    QTest::newRow("beyond screen less 1000") << "14000" << -1 << 14000;
    QTest::newRow("small size") << "1000" << 1000 << -1;
    QTest::newRow("not a number") << "abc" << -1 << -1;
    QTest::newRow("empty") << "" << -1 << -1;
}

void TestCsvMapperRules::stored_position()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(int, size);
    QCOMPARE(stored_pos(text, 15000), pos);
    QCOMPARE(stored_size(text), size);
}

QTEST_GUILESS_MAIN(TestCsvMapperRules)
#include "test_csv_mapper_rules.moc"
