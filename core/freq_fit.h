#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Which frequencies the scanner takes as they are written, and the one
// message an import gives about the ones it could not take.
//
// The channel editor's validator (check_freq) never refuses: it moves a
// frequency outside the bands to the nearest band edge and one between the
// channel steps onto a step. An import must not let that happen unseen:
// either it leaves such an entry out, or it keeps the validator and tells the
// user which entries the validator moves. Both tell it per group in one message.
namespace freqfit {

enum class Fit {
    Takes,      // the validator keeps its value (it may only write it in its own form)
    NotANumber, // no frequency at all: empty, letters, a unit or a comma in it
    OutOfBand,  // below 25 MHz, 513..763, 957..1239 or above 1300 MHz
    OffStep,    // inside a band but between the scanner's channel steps
};

struct Checked
{
    Fit fit = Fit::NotANumber;
    QString value; // the validator's text for it ("155.5650", "512.0000")
};

// `text` as a frequency in MHz, as an import got it.
Checked check(const QString &text);
inline bool takes(const QString &text) { return check(text).fit == Fit::Takes; }

// The entries of an import that the scanner does not take, group by group in
// the order first met, and the message about them.
class Report
{
public:
    // `group` names the group as the user knows it (a subcategory, a group
    // name); `text` is the frequency as it came; `became` the validator's
    // value when the entry was kept, empty when it was left out.
    void add(const QString &group, const QString &text, const QString &became = QString());
    bool empty() const { return m_groups.isEmpty(); }
    int count() const;

    // "3 frequencies the scanner cannot take were left out:" and then one line
    // per group: its name, how many and which. Empty when nothing was added.
    QString left_out_message() const;
    // The same for entries that were kept and that the validator moves:
    // "600 to 512.0000".
    QString moved_message() const;

private:
    struct Group
    {
        QString name;
        QStringList entries;
    };
    QString compose(const QString &head) const;
    QList<Group> m_groups;
};

} // namespace freqfit
