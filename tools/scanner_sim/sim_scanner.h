#pragma once
#include "sim_live.h"
#include "sim_scope.h"
#include "sim_settings.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// The scanner the simulator plays: its memory as chains of indexed records and
// the answers it gives to command lines. No I/O here; sim_link does that.
//
// Memory: systems in a chain; a conventional or race system holds groups of
// channels; a trunk system holds a site with trunk frequencies and groups of
// talkgroup IDs, a trunk record, a custom band plan and a global lockout list.
// Every record has an index 1..32767; -1 is "none".
class SimScanner
{
public:
    enum class Kind { System, Site, Group, Channel, Talkgroup, TrunkFreq };

    struct Record
    {
        Kind kind = Kind::System;
        int parent = -1;
        QStringList f;             // the record's values in set-command order
        std::vector<int> children; // groups, channels, talkgroups or trunk frequencies
        // systems only
        QStringList trn;           // 20 trunk values
        QString qgl = QStringLiteral("1111111111");
        QStringList mcp;           // 24 band plan values
        QStringList lockouts;      // global lockout IDs
        int lockout_cursor = 0;
        int site = -1;
    };

    SimScanner();

    // Model text of MDL and version of VER.
    QString model = QStringLiteral("BCD396T");
    QString firmware = QStringLiteral("Version 1.04.00");
    // The live commands outside program mode (display script, levels).
    SimLive live;
    // Records the memory holds at most (systems, sites, groups, channels, IDs, frequencies).
    int capacity = 6000;

    // The reply to one command line (without its CR); empty for no reply.
    QString handle(const QString &line);

    bool program_mode() const { return m_program; }
    void set_program_mode(bool on) { m_program = on; }

    // Memory file: one record per line (see README.md). Errors name the line.
    bool load(const QString &path, QString *error);
    bool load_text(const QStringList &lines, QString *error);
    bool dump(const QString &path, QString *error) const;
    QStringList dump_lines() const;

    void clear();
    int used() const { return static_cast<int>(m_recs.size()); }
    const std::vector<int> &systems() const { return m_systems; }
    const Record *record(int index) const;
    QString qsl() const { return m_qsl; }
    SimScope &scope() { return m_scope; }

    static bool is_trunk_type(const QString &word);
    static bool is_type_word(const QString &word);

private:
    int allocate(Kind kind, int parent);
    void remove_record(int index);
    Record *find(int index, Kind kind);
    Record *find_any(int index);
    int next_of(const std::vector<int> &list, int index) const;
    int prev_of(const std::vector<int> &list, int index) const;
    static QString head(const std::vector<int> &list);
    static QString tail(const std::vector<int> &list);

    QString on_sin(const QStringList &p);
    QString on_trn(const QStringList &p);
    QString on_gin(const QStringList &p);
    QString on_cin(const QStringList &p);
    QString on_tin(const QStringList &p);
    QString on_tfq(const QStringList &p);
    QString on_mcp(const QStringList &p);
    QString on_qgl(const QStringList &p);
    QString on_qsl(const QStringList &p);
    QString on_gli(const QStringList &p);
    QString on_csy(const QStringList &p);
    QString on_agc(const QStringList &p, bool trunk);
    QString on_acc(const QStringList &p);
    QString on_act(const QStringList &p);
    QString on_dsy(const QStringList &p);
    // Global lockout list of search frequencies: GLF walks it, LOF adds, ULF removes.
    QString on_search_lockout(const QString &word, const QStringList &p);

    int new_system(const QString &type);

    std::map<int, Record> m_recs;
    std::vector<int> m_systems;
    QString m_qsl;
    int m_next_index = 1;
    bool m_program = false;
    QStringList m_search_lockouts; // 8-digit frequencies
    int m_glf_cursor = 0;
    SimSettings m_settings; // global settings (PWT .. CSP)
    SimScope m_scope;       // band-scope search (CSC, and CSP in its plain form)
};
