/*
 * Tests the keyboard and mouse handlers of the channel grid in the `entry` namespace. Each test
 * builds a `Grid` with `layout_grid`, an `entry::Context` with `context`, and an
 * `entry::EditorState`, then drives handlers such as `grid_key_press`, `grid_key_down`, `tab_next`
 * or `double_click` and checks cell texts, colours, cursor position and editor flags. The same
 * `EditorState` is reused across calls within a test, so a later step sees any editor opened, text
 * saved or flag set by an earlier one.
 */
#include "core/grid.h"
#include "core/grid_input.h"
#include "core/soft_bandplan.h"
#include "core/values.h"

#include <QTest>

namespace {

// Column headings for the two layouts. Index 0 is the empty row-number column, so the conventional
// layout has 13 columns and the trunk layout 8, and `kConvHead[c]` names column `c`.
const char *const kConvHead[] = {"", "Frequency", "Name", "L/Out", "CTCSS/DCS", "Tone L/Out", "ATT",
                                 "Alert", "Alert Level", "Step", "Mode", "Priority", "Comments:"};
const char *const kTrunkHead[] = {"", "Trunk ID", "Name", "L/Out", "Alert", "Alert Level", "Priority", "Comments:"};

// A grid of a layout with the widths of this edition (hidden columns 0).
Grid layout_grid(int syst_class, int rows = 6)
{
    // Class 1 gets the 8 trunk columns and any other class the 13 conventional ones. Every column
    // from 1 on is set to 900 wide, and then one is set to 0: Priority (6) for trunk, Step (9)
    // otherwise. Class 2 also sets Name (2) to 0. The Tab tests depend on exactly these zero-width
    // columns.
    const int cols = syst_class == 1 ? 8 : 13;
    Grid g(rows, cols);
    for (int c = 1; c < cols; ++c) {
        g.set_text(0, c, QLatin1String(syst_class == 1 ? kTrunkHead[c] : kConvHead[c]));
        g.set_col_width(c, 900);
    }
    if (syst_class == 1) {
        g.set_col_width(6, 0);
    } else {
        g.set_col_width(9, 0);
        if (syst_class == 2)
            g.set_col_width(2, 0);
    }
    // Row numbers go into column 0 here, and the grow test later expects an added row to be
    // numbered the same way.
    g.number_rows();
    return g;
}

QStringList tone_list()
{
    // Index 0 is the empty entry and index 1 is "Search". CTCSS tones follow from the table's
    // second element, then the DCS codes. The list tests count on this order, for example index 11
    // being "91.5".
    QStringList l{QString(), QStringLiteral("Search")};
    l << ctcss_table().mid(1, 50) << dcs_table().mid(0, 104);
    return l;
}

entry::Context context(int syst_class, const QList<int> &on = {})
{
    // Each index in `on` switches that option to 1. `alerts` has ten entries, so index 9 ("9") is
    // the last one. Both tests rely on that when Alert values wrap round.
    entry::Context c;
    c.syst_class = syst_class;
    for (int i : on)
        c.opts[static_cast<size_t>(i)] = 1;
    c.tones = tone_list();
    c.alerts = QStringList{"Off", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    c.levels = QStringList{"Auto", "1", "2"};
    return c;
}

// Sends each character as its own `grid_key_press`, with the shared state `st`, so an editor
// opened by one key receives the next. The returned `Outcome` is discarded.
void type(Grid &g, entry::EditorState &st, const entry::Context &ctx, const QString &keys)
{
    for (QChar k : keys)
        entry::grid_key_press(g, st, ctx, k.unicode());
}

} // namespace

class TestEntryGridInput : public QObject
{
    Q_OBJECT
private slots:
    void key_codes();
    void frequency_typing();
    void frequency_enter_grows_grid();
    void frequency_enter_completes_line();
    void frequency_opens_editor_and_esc_restores();
    void name_length_limit();
    void trunk_id_typing();
    void tone_enter();
    void key_down_data();
    void key_down();
    void list_keys();
    void tab_walk_data();
    void tab_walk();
    void double_click_and_f2();
    void leaving_a_cell();
    void name_suggestions_on_key_up();
};

void TestEntryGridInput::key_codes()
{
    using entry::key_code;
    // Return and keypad Enter both give 13, Backspace gives 8, Esc 27 and Ctrl+V 22. Keys with no
    // character meaning, such as Left or Delete, give -1.
    QCOMPARE(key_code(Qt::Key_Return, Qt::NoModifier, "\r"), 13);
    QCOMPARE(key_code(Qt::Key_Enter, Qt::KeypadModifier, "\r"), 13);
    QCOMPARE(key_code(Qt::Key_Backspace, Qt::NoModifier, "\b"), 8);
    QCOMPARE(key_code(Qt::Key_Escape, Qt::NoModifier, ""), 27);
    QCOMPARE(key_code(Qt::Key_V, Qt::ControlModifier, ""), 22);
    QCOMPARE(key_code(Qt::Key_A, Qt::ShiftModifier, "A"), int('A'));
    QCOMPARE(key_code(Qt::Key_Left, Qt::NoModifier, ""), -1);
    QCOMPARE(key_code(Qt::Key_Delete, Qt::NoModifier, "\x7f"), -1);
}

void TestEntryGridInput::frequency_typing()
{
    entry::Context ctx = context(0);
    entry::EditorState st;
    Grid g = layout_grid(0);
    g.set_text(1, 1, QStringLiteral("146.5200"));
    g.select(1, 1, 1, 1);
    // With one cell selected a digit is appended to the cell itself. "146.5200" has 8 characters
    // and "146.52001" has 9, which `label4` reports, and `modified` is set.
    entry::Outcome o = entry::grid_key_press(g, st, ctx, '1');
    QCOMPARE(g.text(1, 1), QStringLiteral("146.52001"));
    QCOMPARE(o.label4, 9);
    QVERIFY(o.modified);
    type(g, st, ctx, "2");
    QCOMPARE(g.text(1, 1), QStringLiteral("146.520012"));
    type(g, st, ctx, "3a ");
    QCOMPARE(g.text(1, 1), QStringLiteral("146.520012")); // ten characters: full; letters never
    // Backspace removes the last character, taking the full ten back to nine.
    entry::grid_key_press(g, st, ctx, entry::kBackspace);
    QCOMPARE(g.text(1, 1), QStringLiteral("146.52001"));

    // Several rows of the column: every typed character goes into all of them.
    g.select(2, 1, 4, 1);
    // The cells of rows 2 to 4 start empty, so each of them ends up holding exactly "15".
    type(g, st, ctx, "15");
    for (int r = 2; r <= 4; ++r)
        QCOMPARE(g.text(r, 1), QStringLiteral("15"));
    // A selection over two columns takes nothing.
    g.select(5, 1, 5, 2);
    type(g, st, ctx, "1");
    QCOMPARE(g.text(5, 1), QString());
}

void TestEntryGridInput::frequency_enter_grows_grid()
{
    entry::Context ctx = context(0);
    entry::EditorState st;
    // 200 rows including the heading row leave channel rows 1 to 199, with the cursor on the last
    // of them.
    Grid g = layout_grid(0, 200); // 199 channel rows
    g.select(199, 1, 199, 1);
    // Enter on the last row appends a row numbered 200 and moves the cursor onto it, giving 201
    // rows in total.
    entry::grid_key_press(g, st, ctx, entry::kEnter);
    QCOMPARE(g.rows(), 201);
    QCOMPARE(g.text(200, 0), QStringLiteral("200"));
    QCOMPARE(g.row(), 200);
    // At 200 channel rows Enter leaves the cursor on the last row.
    entry::grid_key_press(g, st, ctx, entry::kEnter);
    QCOMPARE(g.rows(), 201);
    QCOMPARE(g.row(), 200);
}

void TestEntryGridInput::frequency_enter_completes_line()
{
    SoftBandplan plan;
    plan.rules[0] = {"1", "150", "160", "2", "5"};
    // Option 9 is set and the single band-plan rule is supplied, so Enter can fill in the rest of
    // the line.
    entry::Context ctx = context(0, {9});
    ctx.plan = &plan;
    entry::EditorState st;
    Grid g = layout_grid(0);
    g.select(1, 1, 1, 1);
    // "155.5" becomes "155.5000". With option 9, Name is written as the frequency followed by "
    // MHz", and the band plan fills Step with 12.5 and Mode with NFM. The cursor then moves down
    // one row.
    type(g, st, ctx, "155.5\r");
    QCOMPARE(g.text(1, 1), QStringLiteral("155.5000"));
    QCOMPARE(g.text(1, 2), QStringLiteral("155.5000 MHz"));
    QCOMPARE(g.text(1, 9), QStringLiteral("12.5"));
    QCOMPARE(g.text(1, 10), QStringLiteral("NFM"));
    QCOMPARE(g.row(), 2);

    // A frequency reading 0 changes nothing but still moves on.
    g.set_text(2, 1, QStringLiteral("0"));
    // The cursor is on row 2 from the previous Enter, so this Enter handles the "0" just written
    // there.
    entry::grid_key_press(g, st, ctx, entry::kEnter);
    QCOMPARE(g.text(2, 1), QStringLiteral("0"));
    QCOMPARE(g.text(2, 2), QString());
    QCOMPARE(g.text(2, 10), QString());
    QCOMPARE(g.row(), 3);

    // "Empty" in the cell reached is cleared.
    g.set_text(4, 1, QStringLiteral("Empty"));
    // Row 3 is empty. Enter moves from it onto row 4, and the "Empty" placeholder there is
    // cleared.
    entry::grid_key_press(g, st, ctx, entry::kEnter);
    QCOMPARE(g.text(4, 1), QString());
}

void TestEntryGridInput::frequency_opens_editor_and_esc_restores()
{
    // Option 1 is set here. In `frequency_typing`, without it, digits went straight into the cell.
    entry::Context ctx = context(0, {1});
    entry::EditorState st;
    Grid g = layout_grid(0);
    g.set_text(1, 1, QStringLiteral("146.5200"));
    g.select(1, 1, 1, 1);

    // A Space doesn't open the editor.
    entry::grid_key_press(g, st, ctx, ' ');
    QVERIFY(!st.freq_edit);
    // The editor opens holding the old cell text with the typed key appended ("146.5200" + "7"),
    // and focus moves to it.
    const entry::Outcome o = entry::grid_key_press(g, st, ctx, '7');
    QVERIFY(st.freq_edit);
    QCOMPARE(o.focus, entry::Outcome::Focus::FreqEdit);
    QVERIFY(o.set_editor_text);
    QCOMPARE(o.editor_text, QStringLiteral("146.52007"));

    // Esc writes back the text saved when the editor opened, closes every editor and sets
    // `list_pick`, which makes the next Tab only clear that flag.
    const entry::Outcome esc = entry::key_escape(g, st);
    QCOMPARE(g.text(1, 1), QStringLiteral("146.5200"));
    QVERIFY(!st.freq_edit && !st.name_edit && !st.ctcss_edit && !st.tone_panel);
    QVERIFY(st.list_pick);
    QCOMPARE(esc.focus, entry::Outcome::Focus::Grid);
    // Nothing saved any more: a second Esc leaves the cell alone.
    g.set_text(1, 1, QStringLiteral("151"));
    entry::key_escape(g, st);
    QCOMPARE(g.text(1, 1), QStringLiteral("151"));

    // Leaving the cell drops the saved text.
    type(g, st, ctx, "2");
    g.select(2, 1, 2, 1);
    entry::selection_changed(g, st);
    entry::key_escape(g, st);
    QCOMPARE(g.text(1, 1), QStringLiteral("1512"));
}

void TestEntryGridInput::name_length_limit()
{
    entry::Context ctx = context(0);
    entry::EditorState st;
    Grid g = layout_grid(0);
    g.select(1, 2, 1, 2);
    // Name accepts all 17 characters without colouring the cell. `cell_color` returns -1 for an
    // uncoloured cell.
    type(g, st, ctx, "ABCDEFGHIJKLMNOPQ"); // 17 characters
    QCOMPARE(g.text(1, 2).size(), 17);
    QCOMPARE(g.cell_color(1, 2), -1);
    // An 18th character is refused, and the cell turns light yellow to mark the limit.
    type(g, st, ctx, "R");
    QCOMPARE(g.text(1, 2).size(), 17);
    QCOMPARE(g.cell_color(1, 2), entry::kLightYellow);
    // Enter cuts the 17 characters down to 16 and moves the cursor to row 2.
    type(g, st, ctx, "\r");
    QCOMPARE(g.text(1, 2), QStringLiteral("ABCDEFGHIJKLMNOP"));
    QCOMPARE(g.row(), 2);

    // Quotes and commas are never typed into a name; comments take 33 before refusing.
    g.select(2, 2, 2, 2);
    type(g, st, ctx, "a,\"b");
    QCOMPARE(g.text(2, 2), QStringLiteral("ab"));
    g.select(1, 12, 1, 12);
    // Of 34 typed characters the Comments column keeps 33.
    type(g, st, ctx, QString(34, QLatin1Char('c')));
    QCOMPARE(g.text(1, 12).size(), 33);
}

void TestEntryGridInput::trunk_id_typing()
{
    entry::Context ctx = context(1);
    entry::EditorState st;
    Grid g = layout_grid(1);
    g.set_text(1, 1, QStringLiteral("4101"));
    g.select(1, 1, 1, 1);
    // After a mouse press, the first key typed replaces the whole existing ID instead of appending
    // to it.
    entry::left_mouse_press(st);
    type(g, st, ctx, "2");
    QCOMPARE(g.text(1, 1), QStringLiteral("2")); // the first key replaces the old ID
    // Digits and 'i' are taken into a trunk ID, while ':', 'a' and 'H' are dropped, leaving "2i5".
    type(g, st, ctx, "i5:aH");
    QCOMPARE(g.text(1, 1), QStringLiteral("2i5"));
    // Enter and Backspace typed into the cell do nothing.
    type(g, st, ctx, "\b\r");
    QCOMPARE(g.text(1, 1), QStringLiteral("2i5"));
    QCOMPARE(g.row(), 1);
}

void TestEntryGridInput::tone_enter()
{
    entry::Context ctx = context(0);
    entry::EditorState st;
    Grid g = layout_grid(0);
    g.select(1, 4, 1, 4);
    // "88.6" is not in the tone list, so Enter stores "88.5" and marks the cell light yellow. An
    // exact "88.5" on the next row stays uncoloured.
    type(g, st, ctx, "88.6\r");
    QCOMPARE(g.text(1, 4), QStringLiteral("88.5"));
    QCOMPARE(g.cell_color(1, 4), entry::kLightYellow);
    QCOMPARE(g.row(), 2);
    type(g, st, ctx, "88.5\r");
    QCOMPARE(g.text(2, 4), QStringLiteral("88.5"));
    QCOMPARE(g.cell_color(2, 4), -1);
    // Letters and control characters never reach a tone cell.
    g.select(3, 4, 3, 4);
    // 0x03 and 0x16 are control codes (0x16 is the code `key_code` returns for Ctrl+V), and 'L' is
    // a letter, so only the "6" lands in the cell.
    type(g, st, ctx, QStringLiteral("L\x03") + QChar(0x16) + QStringLiteral("6"));
    QCOMPARE(g.text(3, 4), QStringLiteral("6"));

    // Suggestions follow the cell with option 15; option 11 opens ctcss_edit.
    ctx.opts[15] = 1;
    ctx.opts[11] = 1;
    // The cell holds "6", so '7' makes the editor text "67". Slot 2 of `tone_labels` gets "67.0",
    // the same slot where `tone_suggestions` puts the matching tone.
    const entry::Outcome o = entry::grid_key_press(g, st, ctx, '7');
    QVERIFY(st.tone_panel);
    QVERIFY(st.ctcss_edit);
    QCOMPARE(o.editor_text, QStringLiteral("67"));
    QCOMPARE(st.tone_labels[2], QStringLiteral("67.0"));
}

void TestEntryGridInput::key_down_data()
{
    QTest::addColumn<int>("syst_class");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("out");
    // Each row gives a class, a column, a key, its modifiers and the text expected in both
    // selected rows. Both rows start out holding "x".
    const int none = Qt::NoModifier;
    QTest::newRow("mode T") << 0 << 10 << int(Qt::Key_T) << none << "Auto";
    QTest::newRow("mode U") << 0 << 10 << int(Qt::Key_U) << none << "Auto";
    QTest::newRow("mode F") << 0 << 10 << int(Qt::Key_F) << none << "FM";
    QTest::newRow("mode M") << 0 << 10 << int(Qt::Key_M) << none << "FM";
    // W maps to FM, not WFM.
    QTest::newRow("mode W gives FM") << 0 << 10 << int(Qt::Key_W) << none << "FM";
    QTest::newRow("mode A") << 0 << 10 << int(Qt::Key_A) << none << "AM";
    QTest::newRow("mode N") << 0 << 10 << int(Qt::Key_N) << none << "NFM";
    QTest::newRow("mode shift+n") << 2 << 10 << int(Qt::Key_N) << int(Qt::ShiftModifier) << "NFM";
    // In L/Out, N sets "On" just as O does. In Tone L/Out, F sets "Off".
    QTest::newRow("lout N") << 0 << 3 << int(Qt::Key_N) << none << "On";
    QTest::newRow("lout O") << 1 << 3 << int(Qt::Key_O) << none << "On";
    QTest::newRow("att keypad 1") << 0 << 6 << int(Qt::Key_1) << int(Qt::KeypadModifier) << "On";
    QTest::newRow("tone lout F") << 0 << 5 << int(Qt::Key_F) << none << "Off";
    QTest::newRow("lout 0") << 0 << 3 << int(Qt::Key_0) << none << "Off";
    // The Name column is not handled by `grid_key_down`, so the "x" stays.
    QTest::newRow("name N nothing") << 0 << 2 << int(Qt::Key_N) << none << "x";
    // Delete in the Alert column clears both selected rows.
    QTest::newRow("delete") << 0 << 7 << int(Qt::Key_Delete) << none << "";
}

void TestEntryGridInput::key_down()
{
    QFETCH(int, syst_class);
    QFETCH(int, col);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(QString, out);
    entry::Context ctx = context(syst_class);
    entry::EditorState st;
    Grid g = layout_grid(syst_class);
    g.set_text(1, col, QStringLiteral("x"));
    g.set_text(2, col, QStringLiteral("x"));
    // Rows 1 and 2 are selected and both are checked, so the key must act on every selected row.
    g.select(1, col, 2, col);
    entry::grid_key_down(g, st, ctx, key, Qt::KeyboardModifiers(mods));
    QCOMPARE(g.text(1, col), out);
    QCOMPARE(g.text(2, col), out);
}

void TestEntryGridInput::list_keys()
{
    entry::Context ctx = context(0);
    entry::EditorState st;
    Grid g = layout_grid(0);
    // Tone list: Space steps from the list's own choice, wraps at the end;
    // keypad +/- jump ten and refuse to leave the list.
    g.select(1, 4, 1, 4);
    g.set_text(1, 4, QStringLiteral("100.0"));
    // The starting value comes from the state's tone index, not from the cell's "100.0". The first
    // Space gives the empty entry and the second gives "Search".
    entry::grid_key_down(g, st, ctx, Qt::Key_Space, Qt::NoModifier);
    QCOMPARE(g.text(1, 4), QString());
    entry::grid_key_down(g, st, ctx, Qt::Key_Space, Qt::NoModifier);
    QCOMPARE(g.text(1, 4), QStringLiteral("Search"));
    // Keypad + jumps ten places, from index 1 ("Search") to 11 ("91.5"), and keypad - jumps back.
    entry::grid_key_down(g, st, ctx, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(g.text(1, 4), QStringLiteral("91.5"));
    entry::grid_key_down(g, st, ctx, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(g.text(1, 4), QStringLiteral("Search"));
    // Going ten back from index 1 would fall below 0, so the index stays at 1.
    entry::grid_key_down(g, st, ctx, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(st.tone_index, 1);
    entry::grid_key_down(g, st, ctx, Qt::Key_Space, Qt::ShiftModifier);
    entry::grid_key_down(g, st, ctx, Qt::Key_Space, Qt::ShiftModifier);
    QCOMPARE(st.tone_index, 0);
    // From the last index, + would run past the end and is refused. Space, on the other hand,
    // wraps round to index 0.
    st.tone_index = static_cast<int>(ctx.tones.size()) - 1;
    entry::grid_key_down(g, st, ctx, Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(st.tone_index, static_cast<int>(ctx.tones.size()) - 1);
    entry::grid_key_down(g, st, ctx, Qt::Key_Space, Qt::NoModifier);
    QCOMPARE(st.tone_index, 0);

    // Trunk Alert: Space steps Off, 1 .. 9 and round again; typed digits aren't written.
    Grid t = layout_grid(1);
    t.select(1, 4, 1, 4);
    QStringList seen;
    // Eleven presses cover all ten Alert values plus one wrap back to "Off".
    for (int i = 0; i < 11; ++i) {
        entry::grid_key_down(t, st, context(1), Qt::Key_Space, Qt::NoModifier);
        seen << t.text(1, 4);
    }
    QCOMPARE(seen, (QStringList{"Off", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Off"}));
    // A digit typed into a trunk Alert cell is not written, so the cell still shows "Off".
    type(t, st, context(1), "5");
    QCOMPARE(t.text(1, 4), QStringLiteral("Off"));

    // Space in an option column cycles the buttons the bar set up.
    g.set_text(2, 3, QStringLiteral("Off"));
    g.select(2, 3, 2, 3);
    // `edittabel` sets up the option buttons from the labels and the cell's "Off". Space then
    // moves on to the next label.
    entry::edittabel(g, st, ctx, {"Off", "On", "", "", ""});
    entry::grid_key_down(g, st, ctx, Qt::Key_Space, Qt::NoModifier);
    QCOMPARE(g.text(2, 3), QStringLiteral("On"));
}

void TestEntryGridInput::tab_walk_data()
{
    QTest::addColumn<int>("syst_class");
    QTest::addColumn<bool>("back");
    QTest::addColumn<QPoint>("from"); // (column, row)
    QTest::addColumn<QPoint>("to");
    // The points are (column, row), and the heading row is row 0.
    QTest::newRow("right") << 0 << false << QPoint(1, 2) << QPoint(2, 2);
    // Step (column 9) has zero width in the conventional layout, so Tab goes from 8 straight to
    // 10.
    QTest::newRow("skip hidden step") << 0 << false << QPoint(8, 2) << QPoint(10, 2);
    QTest::newRow("race skip hidden name") << 2 << false << QPoint(1, 2) << QPoint(3, 2);
    // Trunk Priority (column 6) is hidden, so Tab goes from Alert Level (5) to Comments (7).
    QTest::newRow("trunk skip priority") << 1 << false << QPoint(5, 2) << QPoint(7, 2);
    QTest::newRow("wrap to next row") << 0 << false << QPoint(12, 2) << QPoint(1, 3);
    // Column 12 of row 5 is the last cell of the 6-row grid, so Tab cannot go further.
    QTest::newRow("last cell stays") << 0 << false << QPoint(12, 5) << QPoint(12, 5);
    QTest::newRow("back") << 0 << true << QPoint(3, 2) << QPoint(2, 2);
    QTest::newRow("back skip hidden step") << 0 << true << QPoint(10, 2) << QPoint(8, 2);
    QTest::newRow("race back skip name") << 2 << true << QPoint(3, 2) << QPoint(1, 2);
    // Shift-Tab from the first column of row 3 wraps to column 7, the last trunk column, on row 2.
    QTest::newRow("back wraps") << 1 << true << QPoint(1, 3) << QPoint(7, 2);
    QTest::newRow("first cell stays") << 0 << true << QPoint(1, 1) << QPoint(1, 1);
}

void TestEntryGridInput::tab_walk()
{
    QFETCH(int, syst_class);
    QFETCH(bool, back);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    entry::EditorState st;
    Grid g = layout_grid(syst_class);
    // `select` takes (row, column, row, column), so the point's y value comes first.
    g.select(from.y(), from.x(), from.y(), from.x());
    back ? entry::tab_prev(g, st) : entry::tab_next(g, st);
    QCOMPARE(QPoint(g.col(), g.row()), to);

    // After Esc or a pick from the suggestions, Tab only clears the flag.
    st.list_pick = true;
    back ? entry::tab_prev(g, st) : entry::tab_next(g, st);
    QCOMPARE(QPoint(g.col(), g.row()), to);
    QVERIFY(!st.list_pick);
}

void TestEntryGridInput::double_click_and_f2()
{
    // Options 7, 8 and 10 are switched on for the double-click and F2 checks.
    entry::Context ctx = context(0, {7, 8, 10});
    entry::EditorState st;
    Grid g = layout_grid(0);

    // On Priority (column 11), double-click toggles between "PRI" and empty.
    g.select(1, 11, 1, 11);
    entry::double_click(g, st, ctx);
    QCOMPARE(g.text(1, 11), QStringLiteral("PRI"));
    entry::double_click(g, st, ctx);
    QCOMPARE(g.text(1, 11), QString());

    g.select(1, 2, 3, 2);
    // A Name selection over three rows asks for sorting instead of editing: `sort_code` 5 on the
    // first double-click and 6 on the next.
    QCOMPARE(entry::double_click(g, st, ctx).sort_code, 5);
    QCOMPARE(entry::double_click(g, st, ctx).sort_code, 6);
    QVERIFY(!st.name_edit);
    g.select(1, 2, 1, 2);
    QCOMPARE(entry::key_f2(g, st, ctx).focus, entry::Outcome::Focus::NameEdit);
    QVERIFY(st.name_edit);

    g.select(1, 1, 1, 1);
    // With option 8 set, double-clicking a frequency opens the editor and sets `sort_nu`. After
    // clearing option 8 the same click opens nothing.
    const entry::Outcome f = entry::double_click(g, st, ctx);
    QVERIFY(st.freq_edit);
    QVERIFY(f.sort_nu);
    ctx.opts[8] = 0;
    st.freq_edit = false;
    entry::double_click(g, st, ctx);
    QVERIFY(!st.freq_edit);

    g.select(1, 4, 1, 4);
    // Double-click on a tone cell writes the first tone-list entry (empty) and opens the tone
    // editor. F2 later focuses that editor again.
    entry::double_click(g, st, ctx);
    QCOMPARE(g.text(1, 4), QString()); // first entry of the tone list
    QVERIFY(st.ctcss_edit);
    st.ctcss_edit = false;
    QCOMPARE(entry::key_f2(g, st, ctx).focus, entry::Outcome::Focus::CtcssEdit);

    g.select(1, 7, 1, 7);
    // `alert_index` 9 is the last of the ten alerts, so the next value wraps round to "Off".
    st.alert_index = 9;
    entry::double_click(g, st, ctx);
    QCOMPARE(g.text(1, 7), QStringLiteral("Off"));
    // F2 on an Alert cell is not consumed, since there is no editor to focus.
    QVERIFY(!entry::key_f2(g, st, ctx).consumed);
}

void TestEntryGridInput::leaving_a_cell()
{
    entry::Context ctx = context(0);
    entry::EditorState st;
    Grid g = layout_grid(0);
    st.freq_edit = true;
    // The three texts are the frequency, name and tone editors. Leaving the cell formats the
    // frequency to "146.5200" and closes the editor, but unlike Enter it does not fill in Name.
    entry::leave_cell(g, st, ctx, 1, 1, {QStringLiteral("146.52"), {}, {}});
    QCOMPARE(g.text(1, 1), QStringLiteral("146.5200"));
    QVERIFY(!st.freq_edit);
    QCOMPARE(g.text(1, 2), QString()); // nothing else of Enter happens

    st.ctcss_edit = true;
    entry::leave_cell(g, st, ctx, 1, 4, {{}, {}, QStringLiteral("67")});
    // The tone editor's "67" is stored as "065", the same as `ctcss_edit_enter` does.
    QCOMPARE(g.text(1, 4), QStringLiteral("065"));

    st.name_edit = true;
    // All 17 characters are kept: unlike Enter, leaving the cell does not cut the name to 16.
    entry::leave_cell(g, st, ctx, 1, 2, {{}, QStringLiteral("Seventeen chars!!"), {}});
    QCOMPARE(g.text(1, 2), QStringLiteral("Seventeen chars!!"));

    entry::Context trunk = context(1);
    trunk.shown_type = 3;
    Grid t = layout_grid(1);
    st.freq_edit = true;
    entry::leave_cell(t, st, trunk, 1, 1, {QStringLiteral("i5"), {}, {}});
    // With `shown_type` 3, the trunk editor text "i5" is written as "700005".
    QCOMPARE(t.text(1, 1), QStringLiteral("700005"));

    // No editor shown: the cell is left as it is.
    entry::leave_cell(g, st, ctx, 1, 1, {QStringLiteral("999"), {}, {}});
    QCOMPARE(g.text(1, 1), QStringLiteral("146.5200"));
}

void TestEntryGridInput::name_suggestions_on_key_up()
{
    const QStringList names{"Fire", "Fire Main", "Police"};
    entry::EditorState st;
    Grid g = layout_grid(0);
    g.select(1, 2, 1, 2);
    g.set_text(1, 2, QStringLiteral(" Fire "));
    // Option 6 turns on the Name list. The padded " Fire " still matches, giving "Fire" and "Fire
    // Main" but not "Police".
    entry::grid_key_up(g, st, context(0, {6}), names);
    QVERIFY(st.list1);
    QCOMPARE(st.list1_entries, (QStringList{"Fire", "Fire Main"}));
    // Without option 6 the same key-up closes the list.
    entry::grid_key_up(g, st, context(0), names);
    QVERIFY(!st.list1);
    g.select(1, 12, 1, 12);
    g.set_text(1, 12, QStringLiteral("Fire"));
    // The Comments column never opens the name list, even with option 6 set.
    entry::grid_key_up(g, st, context(0, {6}), names);
    QVERIFY(!st.list1);

    // A pick while name_edit is open fills it and makes the next Tab a refocus.
    st.name_edit = true;
    g.select(1, 2, 1, 2);
    // The picked name goes into the cell and the open editor, and `list_pick` is set so the next
    // Tab only refocuses.
    const entry::Outcome o = entry::list1_pick(g, st, QStringLiteral("Police"));
    QCOMPARE(g.text(1, 2), QStringLiteral("Police"));
    QCOMPARE(o.editor_text, QStringLiteral("Police"));
    QVERIFY(st.list_pick);
}

QTEST_GUILESS_MAIN(TestEntryGridInput)
#include "test_entry_grid_input.moc"
