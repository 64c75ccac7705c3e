/*
 * Maps the virtual control's buttons and PC key presses to sequences of scanner commands, and
 * LiveKeys runs those sequences through the live poll. The free functions build a KeySequence from
 * a button index or Qt key together with a KeyContext, which LiveKeys keeps current from each
 * decoded display. LiveKeys queues sequences and runs them one at a time, one step at a time. Each
 * step is sent with LivePoll::enqueue and its reply callback starts the step's pause or the next
 * step. A macro sequence has the poll held from its first step until finish, and a sequence's done
 * callback runs before the next sequence starts.
 */
#include "scanner_link/live_keys.h"

#include "platform/timing.h"
#include "scanner_link/live_poll.h"
#include "scanner_link/protocol.h"

#include <QPointer>

namespace live {

namespace {

// Builds the text "KEY,<key>,<action>" with the pause that follows the step's reply; command_of
// splits it back into fields when it is sent.
KeyStep key(const QString &k, QChar action = QLatin1Char('P'), int pause = 0)
{
    return KeyStep{QStringLiteral("KEY,") + k + QLatin1Char(',') + action, pause};
}

KeySequence one(const QString &k, QChar action = QLatin1Char('P'))
{
    // A single key step with no pause after it.
    KeySequence s;
    s.steps << key(k, action);
    return s;
}

// A menu walk in the abbreviations S, M, >, <, E: each key pressed, then 0.1 s.
KeySequence walk(const char *keys, bool macro)
{
    // "SM>>>EE" becomes seven key steps, each followed by kKeyPause.
    KeySequence s;
    s.macro = macro;
    for (const char *c = keys; *c; ++c)
        s.steps << key(QString(QLatin1Char(*c)), QLatin1Char('P'), kKeyPause);
    return s;
}

// The same button sends the F key with 'R' while the F indicator shows and with 'H' otherwise.
KeySequence f_toggle(const KeyContext &ctx) { return one(QStringLiteral("F"), QLatin1Char(ctx.f_shown ? 'R' : 'H')); }

} // namespace

KeySequence dial(int direction, const KeyContext &ctx)
{
    // The four-line form swaps the dial: direction +1 with four_line sends "<" and without it
    // sends ">".
    const bool up = (direction > 0) != ctx.four_line;
    return one(up ? QStringLiteral(">") : QStringLiteral("<"));
}

KeySequence function_key(int index, bool right, const KeyContext &ctx)
{
    if (right) {
        switch (index) {
        case 1: return f_toggle(ctx);
        case 4: {
            KeySequence s;
            // L is sent with 'H', then after 2000 ms with 'R', and kKeyPause follows that second
            // step.
            s.steps << key(QStringLiteral("L"), QLatin1Char('H'), 2000) << key(QStringLiteral("L"), QLatin1Char('R'), kKeyPause);
            return s;
        }
        case 9: return walk("SM>>>EE", false);
        case 12: return walk("SM>>E>>>E", true);
        case 14: return walk("SM<<<E>E", true);
        case 15: return walk("SM>>E>E", true);
        case 16: return walk("SM<E>>>E", true);
        default: return {};
        }
    }
    switch (index) {
    case 0: return one(QStringLiteral("M"));
    case 1: return one(QStringLiteral("F"));
    case 2: return one(QStringLiteral("H"));
    case 3: return one(QStringLiteral("S"));
    case 4: return one(QStringLiteral("L"));
    // This key exists only for model family 1; for any other family it sends nothing.
    case 5: return ctx.model_family == 1 ? one(QStringLiteral("P")) : KeySequence{};
    case 6: return dial(+1, ctx);
    case 7: return dial(-1, ctx);
    case 8: return one(QStringLiteral("^"));
    case 9: {
        KeySequence s;
        // S, then F with 'H', then H, then F with 'R', each followed by kKeyPause.
        s.steps << key(QStringLiteral("S"), QLatin1Char('P'), kKeyPause) << key(QStringLiteral("F"), QLatin1Char('H'), kKeyPause)
                << key(QStringLiteral("H"), QLatin1Char('P'), kKeyPause) << key(QStringLiteral("F"), QLatin1Char('R'), kKeyPause);
        return s;
    }
    case 10: return one(QStringLiteral("C"));
    case 11: return walk("SM>>>E>>>>>E", true);
    case 12: return walk("SM>>E>>E", true);
    case 13: return walk("SM>>>EE", true);
    case 14: return walk("SM<<<EE", true);
    case 15: return walk("SM>>EE", true);
    case 16: return walk("SM<E", true);
    default: return {};
    }
}

KeySequence pad_key(int index, bool right, const KeyContext &ctx)
{
    // The right button of ENTER has no command a scanner takes ("KEY04H" is
    // not a command line); it sends nothing.
    if (right)
        return {};
    if (index >= 0 && index <= 9)
        return one(QString::number(index));
    if (index == 10)
        return one(QStringLiteral("."));
    if (index == 11)
        return one(QStringLiteral("E"));
    // ATT sends a sequence only while the display shows HOLD; otherwise nothing is sent.
    if (index == kAtt && ctx.hold_shown) {
        KeySequence s;
        s.steps << key(QStringLiteral("F"), QLatin1Char('H'), 200) << key(QStringLiteral("E"), QLatin1Char('P'), 200)
                << key(QStringLiteral("F"), QLatin1Char('R'), 200);
        return s;
    }
    return {};
}

namespace {

// What a key of the map does.
enum class Pc { None, Enter, Menu, Scan, DialDown, DialUp, Dot, Digit, FToggle, Hold, Lockout, Push };

struct PcRow
{
    int key;
    Pc action;
};

// Keys without modifier (the numeric pad's keys come with the keypad flag only).
const PcRow kPlain[] = {
    {Qt::Key_Return, Pc::Enter}, {Qt::Key_Enter, Pc::Enter}, {Qt::Key_A, Pc::Enter}, {Qt::Key_E, Pc::Enter},
    {Qt::Key_Y, Pc::Enter}, {Qt::Key_Semicolon, Pc::Enter},
    {Qt::Key_Escape, Pc::Menu}, {Qt::Key_M, Pc::Menu},
    {Qt::Key_Space, Pc::Scan}, {Qt::Key_S, Pc::Scan},
    {Qt::Key_Left, Pc::DialDown}, {Qt::Key_Down, Pc::DialDown}, {Qt::Key_D, Pc::DialDown},
    {Qt::Key_Up, Pc::DialUp}, {Qt::Key_Right, Pc::DialUp}, {Qt::Key_U, Pc::DialUp},
    {Qt::Key_Delete, Pc::Dot}, {Qt::Key_N, Pc::Dot}, {Qt::Key_R, Pc::Dot}, {Qt::Key_Period, Pc::Dot},
    {Qt::Key_Colon, Pc::Dot},
    {Qt::Key_F, Pc::FToggle}, {Qt::Key_H, Pc::Hold}, {Qt::Key_L, Pc::Lockout}, {Qt::Key_P, Pc::Push},
};

// Shift with a main-keyboard digit arrives as the digit's shifted sign.
int shifted_digit(int qt_key)
{
    // The index in this table is the digit, so a sign found at position d stands for digit d.
    static const int kSigns[10] = {Qt::Key_ParenRight, Qt::Key_Exclam, Qt::Key_At, Qt::Key_NumberSign, Qt::Key_Dollar,
                                   Qt::Key_Percent, Qt::Key_AsciiCircum, Qt::Key_Ampersand, Qt::Key_Asterisk,
                                   Qt::Key_ParenLeft};
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
        return qt_key - Qt::Key_0;
    for (int d = 0; d < 10; ++d)
        if (kSigns[d] == qt_key)
            return d;
    return -1;
}

} // namespace

PcKeyResult pc_key(int qt_key, Qt::KeyboardModifiers mods, const KeyContext &ctx)
{
    PcKeyResult r;
    // Any Ctrl, Alt or Meta combination maps to nothing and leaves frtimer unset.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return r;
    const bool keypad = mods & Qt::KeypadModifier;
    if (mods & Qt::ShiftModifier) {
        // Every shifted key asks for the F release timer, even when it maps to no sequence.
        r.frtimer = true;
        // Keypad keys with Shift are not taken as shifted digits; only a colon can still give the
        // F-and-dot sequence.
        const int digit = keypad ? -1 : shifted_digit(qt_key);
        if (digit >= 0 || qt_key == Qt::Key_Colon) {
            r.seq.steps << key(QStringLiteral("F"), QLatin1Char('H'), kKeyPause)
                        << key(digit >= 0 ? QString::number(digit) : QStringLiteral("."));
        } else if (qt_key == Qt::Key_Semicolon) {
            r.seq = one(QStringLiteral("E"));
        }
        return r;
    }
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) {
        r.seq = one(QString::number(qt_key - Qt::Key_0));
        return r;
    }
    if (keypad && qt_key == Qt::Key_Comma) { // the pad's decimal sign in some layouts
        r.seq = one(QStringLiteral("."));
        return r;
    }
    // The first row with this key decides, and a key with no row gives an empty sequence.
    for (const PcRow &row : kPlain) {
        if (row.key != qt_key)
            continue;
        switch (row.action) {
        case Pc::Enter: r.seq = one(QStringLiteral("E")); break;
        case Pc::Menu: r.seq = one(QStringLiteral("M")); break;
        case Pc::Scan: r.seq = one(QStringLiteral("S")); break;
        case Pc::DialDown: r.seq = dial(-1, ctx); break;
        case Pc::DialUp: r.seq = dial(+1, ctx); break;
        case Pc::Dot: r.seq = one(QStringLiteral(".")); break;
        case Pc::FToggle: r.seq = f_toggle(ctx); break;
        case Pc::Hold: r.seq = one(QStringLiteral("H")); break;
        case Pc::Lockout: r.seq = one(QStringLiteral("L")); break;
        case Pc::Push: r.seq = one(QStringLiteral("^")); break;
        // No row of the table uses these two actions, so they produce nothing.
        case Pc::Digit:
        case Pc::None: break;
        }
        break;
    }
    return r;
}

} // namespace live

namespace {

proto::Command command_of(const QString &text)
{
    // "KEY,S,P" becomes the command KEY with the fields S and P, and "VOL,7" becomes VOL with 7.
    const QStringList parts = text.split(QLatin1Char(','));
    proto::CommandBuilder b(parts.first());
    for (int i = 1; i < parts.size(); ++i)
        b.field(parts[i]);
    return b.build();
}

} // namespace

LiveKeys::LiveKeys(LivePoll &link, QObject *parent) : QObject(parent), m_link(link)
{
    m_pause.setSingleShot(true);
    m_frtimer.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &LiveKeys::step);
    // When the timer runs out after a shifted key and the F indicator still shows, the F key is
    // sent once more so that it lets go.
    connect(&m_frtimer, &QTimer::timeout, this, [this] {
        if (m_ctx.f_shown)
            run(live::function_key(1, true, m_ctx)); // shown: the toggle lets go
    });
    connect(&m_link, &LivePoll::display_changed, this, &LiveKeys::on_display);
    // Any volume report from the poll ends the mute state.
    connect(&m_link, &LivePoll::volume_reported, this, [this](int) {
        if (m_muted) {
            m_muted = false;
            emit mute_changed(false);
        }
    });
}

void LiveKeys::on_display(const live::DisplayModel &d)
{
    // Later sequences are built from the latest display, so a button's meaning follows what the
    // scanner shows.
    m_ctx.f_shown = d.f_key;
    m_ctx.four_line = d.four_line;
    m_ctx.hold_shown = d.hold;
}

void LiveKeys::dokey1(int index) { run(live::function_key(index, false, m_ctx)); }
void LiveKeys::dokey1h(int index) { run(live::function_key(index, true, m_ctx)); }
void LiveKeys::dokey2h(int index) { run(live::pad_key(index, true, m_ctx)); }
void LiveKeys::scrolldown() { dokey1(6); }
void LiveKeys::ScrollUp() { dokey1(7); }

void LiveKeys::dokey2(int index)
{
    // The indices from kVolUp to kMoni send level commands; all other pad indices go through
    // pad_key.
    if (index >= live::kVolUp && index <= live::kMoni)
        level_key(index);
    else
        run(live::pad_key(index, false, m_ctx));
}

void LiveKeys::level_key(int index)
{
    // The step moves from the poll's current levels, and set_levels stores both levels back in the
    // poll before the command is sent.
    int vol = m_link.volume();
    int sql = m_link.squelch();
    live::KeySequence s;
    auto level = [&](const char *word, int n) { s.steps << live::KeyStep{QString::fromLatin1(word) + QString::number(n), 0}; };
    switch (index) {
    case live::kVolUp:
    case live::kVolDown:
        // At 15, "up" stays 15 and "VOL,15" is still sent.
        vol = std::clamp(vol + (index == live::kVolUp ? 1 : -1), 0, 15);
        m_link.set_levels(vol, sql);
        level("VOL,", vol);
        emit volume_set(vol);
        break;
    case live::kSqlUp:
    case live::kSqlDown:
        sql = std::clamp(sql + (index == live::kSqlUp ? 1 : -1), 0, 15);
        m_link.set_levels(vol, sql);
        level("SQL,", sql);
        emit squelch_set(sql);
        break;
    // Mute sends VOL,0, and un-muting sends the stored volume; the stored level itself is not
    // changed.
    case live::kMute:
        m_muted = !m_muted;
        level("VOL,", m_muted ? 0 : vol);
        emit mute_changed(m_muted);
        break;
    // Monitor opens the squelch with SQL,0 and restores the stored squelch when turned off.
    case live::kMoni:
        m_monitor = !m_monitor;
        level("SQL,", m_monitor ? 0 : sql);
        emit monitor_changed(m_monitor);
        break;
    default:
        return;
    }
    run(s);
}

bool LiveKeys::pc_key(int qt_key, Qt::KeyboardModifiers mods)
{
    const live::PcKeyResult r = live::pc_key(qt_key, mods, m_ctx);
    run(r.seq);
    // The release timer restarts on each shifted key, so only the last one counts.
    if (r.frtimer)
        m_frtimer.start(timing::ms(live::kFrTimer));
    // Tells the caller whether the key produced a sequence.
    return !r.seq.empty();
}

void LiveKeys::run(const live::KeySequence &seq)
{
    if (seq.empty())
        return;
    // A sequence queued while another runs waits, so the steps of two sequences never mix.
    m_pending.append(seq);
    if (!m_running)
        next();
}

void LiveKeys::next()
{
    // With nothing left in the queue, the keys go idle and report it.
    if (m_pending.isEmpty()) {
        m_running = false;
        emit idle();
        return;
    }
    m_running = true;
    m_current = m_pending.takeFirst();
    m_at = 0;
    // The poll is held for the whole macro and let go again in finish.
    if (m_current.macro)
        m_link.hold(true);
    step();
}

void LiveKeys::step()
{
    if (m_at >= m_current.steps.size()) {
        finish();
        return;
    }
    const int at = m_at++;
    // The index advances before sending, so the reply callback and any later step see the next
    // position.
    const live::KeyStep s = m_current.steps.at(at);
    const proto::Command cmd = command_of(s.command);
    // The reply can come back after LiveKeys is gone; the guard then drops it.
    QPointer<LiveKeys> self(this);
    auto after = [self, at, pause = s.pause](const QString &line) {
        if (!self)
            return;
        if (self->m_current.reply)
            self->m_current.reply(at, line);
        if (pause > 0)
            self->m_pause.start(timing::ms(pause));
        else
            self->step();
    };
    // A step whose command cannot be built is passed over with an empty reply at once, without
    // waiting for the poll.
    if (!cmd.ok()) {
        after(QString());
        return;
    }
    // The reply (or the watchdog's empty one) comes back from the poll's
    // receive step; the pause starts then.
    m_link.enqueue(cmd, after);
}

void LiveKeys::finish()
{
    if (m_current.macro)
        m_link.hold(false);
    // done is copied and the current sequence cleared before it runs, so a sequence that done
    // queues waits for next(), because m_running is still true.
    const auto done = m_current.done;
    m_current = live::KeySequence();
    if (done)
        done();
    next();
}
