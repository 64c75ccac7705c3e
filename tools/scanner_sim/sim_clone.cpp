/*
 * Runs one side of a line-by-line clone exchange as a small state machine. start_master or
 * start_slave sets the mode, and after that each line from the other side goes to handle(), whose
 * return value is the reply, if any. records_of packs the memory text into kRecords fixed-size hex
 * records and memory_of unpacks them, so the master's output and the slave's input share one
 * format. As slave, records are kept in m_in by their number and converted only at "END". The
 * result waits in m_memory until take_memory(), and failures go to m_error rather than into a
 * reply.
 */
#include "sim_clone.h"

#include <QByteArray>
#include <utility>

namespace {

// Numbers are 1-based and padded to four digits: i = 0 gives "CLN,0001," and i = 41 gives
// "CLN,0042,". The head is always 9 characters, which is why memory_of reads the hex from position
// 9.
QString record_head(int i)
{
    return QStringLiteral("CLN,%1,").arg(i + 1, 4, 10, QLatin1Char('0'));
}

// Adds the UTF-16 code units of every character in all records, wrapping at 32 bits, and writes
// the total as eight uppercase hex digits. For example, a total of 255 gives "SUM,000000FF".
QString sum_of(const std::vector<QString> &records)
{
    quint32 sum = 0;
    for (const QString &r : records)
        for (QChar c : r)
            sum += c.unicode();
    return QStringLiteral("SUM,%1").arg(sum, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString SimClone::state() const
{
    switch (m_mode) {
    case Mode::Master:
        // The number shown is m_next + 1, the 1-based number of the record sent last. For example,
        // "master 1" appears after the first record went out.
        return m_next < 0 ? QStringLiteral("master waiting") : QStringLiteral("master %1").arg(m_next + 1);
    case Mode::Slave:
        return QStringLiteral("slave %1").arg(m_in.size());
    case Mode::Off:
        break;
    }
    // "restored" stays visible after the mode is off, until the next start_slave clears it.
    return m_restored ? QStringLiteral("off restored") : QStringLiteral("off");
}

std::vector<QString> SimClone::records_of(const QStringList &memory, QString *error)
{
    const QByteArray text = memory.join(QLatin1Char('\n')).toLatin1();
    // The limit is 4215 × 68 = 286620 bytes of joined text. An empty vector is the error signal
    // that start_master tests.
    if (text.size() > kRecords * kBytesPerRecord) {
        if (error)
            *error = QStringLiteral("memory too large for a clone (%1 bytes)").arg(text.size());
        return {};
    }
    std::vector<QString> out;
    out.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        // The last chunk is padded with zero bytes, and records past the end of the text are all
        // zeros, so there are always kRecords records. With 100 bytes of text, record 1 holds
        // bytes 0–67 and record 2 holds bytes 68–99 plus 36 zeros.
        QByteArray chunk = text.mid(i * kBytesPerRecord, kBytesPerRecord);
        chunk.append(QByteArray(kBytesPerRecord - chunk.size(), '\0'));
        out.push_back(record_head(i) + QString::fromLatin1(chunk.toHex().toUpper()) + QLatin1Char(','));
    }
    return out;
}

bool SimClone::memory_of(const std::vector<QString> &records, QStringList *memory, QString *error)
{
    QByteArray text;
    for (int i = 0; i < kRecords; ++i) {
        // A record missing from the vector counts as an empty string and fails the check, so all
        // kRecords records must be present.
        const QString r = i < static_cast<int>(records.size()) ? records[i] : QString();
        // 146 characters are the 9-character head, 136 hex digits and the closing comma.
        if (r.size() != 146 || !r.startsWith(record_head(i)) || !r.endsWith(QLatin1Char(','))) {
            if (error)
                *error = QStringLiteral("record %1 missing or damaged").arg(i + 1);
            return false;
        }
        const QByteArray hex = r.mid(9, 2 * kBytesPerRecord).toLatin1();
        // QByteArray::fromHex skips characters that are not hex digits, so a damaged record yields
        // fewer than 68 bytes and is rejected here.
        const QByteArray bytes = QByteArray::fromHex(hex);
        if (bytes.size() != kBytesPerRecord) {
            if (error)
                *error = QStringLiteral("record %1 damaged").arg(i + 1);
            return false;
        }
        text += bytes;
    }
    // Removes the zero padding. A memory with no text ends as a list holding one empty string.
    while (text.endsWith('\0'))
        text.chop(1);
    *memory = QString::fromLatin1(text).split(QLatin1Char('\n'));
    return true;
}

QString SimClone::start_master(const QStringList &memory)
{
    QString error;
    m_out = records_of(memory, &error);
    if (m_out.empty()) {
        m_mode = Mode::Off;
        return QStringLiteral("error: ") + error;
    }
    m_mode = Mode::Master;
    m_next = -1;
    m_ending_sent = false;
    return QStringLiteral("MDL");
}

void SimClone::start_slave()
{
    m_mode = Mode::Slave;
    m_in.assign(kRecords, QString());
    m_done = m_restored = false;
    m_error.clear();
}

QStringList SimClone::take_memory()
{
    m_done = false;
    // Hands over the memory and clears both it and the done flag, so a second call returns an
    // empty list. m_restored stays set for state().
    return std::exchange(m_memory, {});
}

QString SimClone::handle(const QString &line)
{
    if (m_mode == Mode::Master) {
        if (m_next < 0) {
            if (line != identity) {
                // A slave of another model: the scanner gives up.
                m_error = QStringLiteral("wrong slave identity: ") + line;
                m_mode = Mode::Off;
                return QString();
            }
            m_next = 0;
            return m_out[0];
        }
        // Only the last message is repeated. While records remain that is m_out[m_next], and after
        // the last record it is the SUM record.
        if (line == QLatin1String("NG")) // send the same again
            return m_next < kRecords ? m_out[m_next] : sum_of(m_out);
        if (line != QLatin1String("OK"))
            return QString();
        if (m_ending_sent) {
            m_mode = Mode::Off;
            return QString();
        }
        // After the OK for record 4215 (m_next 4214), m_next becomes kRecords and the ending is
        // chosen.
        if (++m_next < kRecords)
            return m_out[m_next];
        if (end_with_sum) {
            m_ending_sent = true;
            return sum_of(m_out);
        }
        m_mode = Mode::Off;
        return QStringLiteral("END");
    }
    if (m_mode == Mode::Slave) {
        // A new "MDL" discards records from an earlier, unfinished attempt.
        if (line == QLatin1String("MDL")) {
            m_in.assign(kRecords, QString());
            return identity;
        }
        if (line.startsWith(QLatin1String("CLN"))) {
            // The four digits follow "CLN,". An unparsable number gives 0 and, like any number
            // outside 1..kRecords, is acknowledged but not stored. A repeated number overwrites
            // the record held before.
            const int n = line.mid(4, 4).toInt();
            if (n >= 1 && n <= kRecords)
                m_in[n - 1] = line;
            return QStringLiteral("OK");
        }
        if (line == QLatin1String("END")) {
            m_mode = Mode::Off;
            QString error;
            // If any record is missing or damaged, the slave keeps no memory and last_error()
            // gives the reason.
            if (memory_of(m_in, &m_memory, &error))
                m_done = m_restored = true;
            else
                m_error = error;
            return QString();
        }
        return QStringLiteral("OK"); // the model or SUM line
    }
    return QString();
}
