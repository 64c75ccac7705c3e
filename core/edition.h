#pragma once
#include <QString>

// Constants of the edition this build is: the BCD396T PRO edition. The other
// editions' flags exist so that code shared with them reads naturally; they
// are always 0 here.
struct Edition
{
    int model_family = 1;
    int is396 = 1;
    int layout396 = 1;
    int is_pro = 1;
    int is330 = 0, is230 = 0, is246 = 0, model_lt = 0, multisite = 0;
    int max_systems = 400;
    QString edition_name = QStringLiteral("ZEK396Pro");
    QString edition_key = QStringLiteral("ZEK396PRO");
    int usbc_model = 0;
    QString version_text = QStringLiteral("3.2.004 PRO");
    int application_number = 330;
    int model_number = 1396;
    int bank_count = 20;

    QString scanner_model() const { return usbc_model == 1 ? QStringLiteral("UBCD396T") : QStringLiteral("BCD396T"); }
    QString scanner_fullname() const { return QStringLiteral("Duvuvo ") + scanner_model(); }
    // Caption of the main window at start-up.
    QString main_caption() const { return edition_name + QStringLiteral(" software for ") + scanner_fullname(); }
    // Caption while a profile is open.
    QString profile_caption(const QString &profile) const
    {
        return edition_name + QStringLiteral(" for Duvuvo ") + scanner_model() + QStringLiteral(" - Profile: ") + profile;
    }
};
