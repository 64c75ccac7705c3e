#pragma once
#include <QString>

// A fault of the memory's chains (--loop-back WORD): the last record of a
// chain of WORD (CIN, TIN, GIN or TFQ) names, instead of -1, the first record
// of that word that was asked for (itself, when it is that record), so a reader that follows the chain without
// checking where it has been never comes to its end.
class SimLoopBack
{
public:
    QString word; // empty: off

    // The reply to `command` with its forward index bent back, when it ends a chain of `word`.
    QString apply(const QString &command, const QString &reply);

private:
    int m_first = 0; // the first index of `word` asked for
};
