#pragma once
// The scanners the clone utility can serve and what differs between them.
// This edition serves the BCD396T (model 2); the rows of the other two stay
// so that the table reads whole.
#include <QString>
#include <QStringList>

namespace mirrex {

constexpr int kThisModel = 2;

// Sizes of a BCD396T transfer.
constexpr int kEndCount = 4217;  // replies of a complete backup, "MDL" and the ending included
constexpr int kFileLines = 4216; // records plus the closing line
constexpr int kRecLen = 147;     // a record with its CR
constexpr int kRecords = kFileLines - 1;
constexpr int kBackupProgressBase = 4201;

// Where the window's labels and its closing lead.
inline const QString kProductPage = QStringLiteral("https://www.vurel.example/mirrex/");
inline const QString kMakerAddress = QStringLiteral("www.vurel.example");
inline const QString kMakerPhone = QStringLiteral("Tel. +00 000 000 000");
inline const QString kVersion = QStringLiteral("V1.04");

struct ModelRow
{
    QString scanner;
    QString caption;        // the model's words; the maker's notice follows
    QString line_settings;
    QString restore_ext;    // added by restore to a name without "."
    QString identity;       // the slave's answer to "MDL"
    QString mdl_status;     // backup status after "MDL"
    QString detected_status;// restore status when the identity arrives
    QString model_line;     // last line of a clone file; empty: none
    QString menu_step;
    QString filter;
    QString first_prompt;
    bool exact_count = false; // restore's item count rule: exactly / at least
    int item_count = 0;
    QString count_message;
    bool promo = false;        // promotional window at start and close
    bool product_page = false; // product page opened at close
};

inline const ModelRow &model_row(int clone_model)
{
    static const ModelRow rows[3] = {
        {"BC246T", "BC246T Backup & Restore Utility", "57600,n,8,1", ".c24", "BCXXXTRK0", "MDL received 246.",
         "BCTXXXdgt detected.", "", " - Rotate dial until 'Clone' is shown", "BC246 Clone Files|*.c24",
         "Connect and switch ON your BC246T.", true, 4215, "File not valid! ", true, false},
        {"SC230", "SC230 Backup & Restore Utility", "57600,n,8,1", ".s23", "SC-230-01", "MDL received 230.",
         "SC230 detected.", "SC230", " - Rotate dial until 'Wired Clone' is shown", "SC230 Clone Files|*.s23",
         "Connect and switch ON your SC230.", false, 4216, "Not a valid Sc230 Clone File! ", true, false},
        {"BCD396T", "BCD396T Backup & Restore Utility", "115200,n,8,1", ".c39", "BCXXXDGT1", "MDL received 396.",
         "BCD396T detected.", "BCD396T", " - Rotate dial until 'Wired Clone' is shown", "BCD396T Clone Files|*.c39",
         "Connect and switch ON your BCD396T.", false, 4219, "Not a valid BCD396T Clone File! ", false, true},
    };
    return rows[clone_model >= 0 && clone_model <= 2 ? clone_model : kThisModel];
}

// The window caption: the model's words and the maker's notice.
inline QString caption(const ModelRow &m)
{
    return m.caption + QStringLiteral(" - freeware from Vurel");
}

// The instructions shown before a transfer; `master` for a backup.
inline QString prompt(const ModelRow &m, bool master)
{
    const QStringList lines{m.first_prompt,
                            QStringLiteral(" Select:"),
                            QStringLiteral(" - press MENU "),
                            QStringLiteral(" - Rotate dial until 'XFER Information' is shown "),
                            QStringLiteral(" - press E/Yes "),
                            m.menu_step,
                            QStringLiteral(" - press E/Yes"),
                            QString(),
                            master ? QStringLiteral(" - Rotate dial until 'Master' is shown")
                                   : QStringLiteral(" - Rotate dial until 'Slave' is shown"),
                            QStringLiteral(" - press E/Yes"),
                            QString(),
                            QStringLiteral("Your display must now show:"),
                            QString(),
                            master ? QStringLiteral("Clone Master") : QStringLiteral("Clone Slave"),
                            QStringLiteral("  Press SCAN Key "),
                            QString(),
                            master ? QStringLiteral(" Close this window by pressing OK and then press SCAN button to "
                                                    "start data transfer.")
                                   : QStringLiteral(" Press Scan button and close this window to start data transfer.")};
    return lines.join(QStringLiteral("\r\n"));
}

inline QString restore_warning()
{
    return QStringLiteral("Attention:\r\n\r\nALL DATA stored in your scanner will be lost and overwritten!\r\n\r\n"
                          "Please make sure that your scanner is connected to an external powersupply.\r\n"
                          "Do NOT restore a backup while using batteries only!\r\n");
}

inline QString restore_finished()
{
    return QStringList{QStringLiteral("Restore finished. "), QString(), QStringLiteral("Your scanner must now show:"),
                       QString(), QStringLiteral("Clone Slave"), QStringLiteral("       Complete"), QString(),
                       QStringLiteral("Switch Scanner Off/On to re-initialize"),
                       QStringLiteral(" Please also remember to put your scanner back in PC control remote mode."),
                       QStringLiteral("Thank you for using this free software from Vurel.")}
        .join(QStringLiteral("\r\n"));
}

} // namespace mirrex
