#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The result tables of the web database operations. Each operation replaces
// its table; a failed call leaves it empty, never holding an earlier answer.
// Lists count from 0; their size is the count.
namespace webdb {

struct UserData
{
    QString username;
    QString sub_expire_date;
};

struct TrsType { int sType = 0; QString sTypeDescr; };
struct TrsFlavor { int sType = 0; int sFlavor = 0; QString sFlavorDescr; };
struct TrsVoice { int sType = 0; int sVoice = 0; QString sVoiceDescr; };
struct Mode { int mode = 0; QString modeName; };
struct Tag { qint32 tagId = 0; QString tagDescr; };

struct TrsEntry
{
    qint32 sid = 0;
    QString sName;
    int sType = 0, sFlavor = 0, sVoice = 0;
    QString sCity;
    QString lastUpdated;
};

struct AgencyEntry { qint32 aid = 0; QString aName; int aType = 0; };
struct CountyEntry { qint32 ctid = 0; QString countyName; QString countyHeader; };

struct SubcatFreq
{
    qint32 fid = 0;
    double out = 0, in = 0; // MHz
    QString callsign, descr, alpha, tone, mode, klass;
    QList<Tag> tags;        // tagId only
    int sort = 0;
    QString lastUpdated;
    int ticked = 0;         // kept by the import window
};

struct Subcategory
{
    qint32 scid = 0;
    QString scName;
    double lat = 0, lon = 0, range = 0;
    QList<SubcatFreq> freqs; // filled by the import window
    int ticked_count = 0, ticked = 0;
};

struct Category
{
    qint32 cid = 0;
    QString cName;
    QList<Subcategory> subcats;
    int ticked_count = 0, ticked = 0;
};

struct StateEntry { qint32 stid = 0; QString stateName; QString stateCode; };

struct StateInfo
{
    qint32 stid = 0;
    QString stateName, stateEntityType;
    QList<TrsEntry> trs;
    QList<AgencyEntry> agencies;
    QList<CountyEntry> counties;
};

struct CountyInfo
{
    qint32 ctid = 0;
    QString countyName, countyHeader;
    qint32 stid = 0;
    double lat = 0, lon = 0, range = 0;
    QString lastUpdated;
    QList<Category> cats;
    QList<TrsEntry> trs;
    QList<AgencyEntry> agencies;
};

struct AgencyInfo
{
    qint32 aid = 0;
    QString agencyName, agencyType;
    qint32 ctid = 0, stid = 0;
    double lat = 0, lon = 0, range = 0;
    QString lastUpdated;
    QList<Category> cats;
};

struct ZipInfo
{
    qint32 zipCode = 0;
    QString lat, lon, city;
    qint32 stid = 0, ctid = 0;
};

struct SysId { QString sysid, ct, wacn; };
struct BandplanEntry { QString base, spacing, offset; };

struct TrsDetails
{
    QString sName;
    int sType = 0, sFlavor = 0, sVoice = 0;
    QString sCity;
    QList<qint32> county_ids;
    QList<qint32> state_ids;
    QString sCountry;
    double lat = 0, lon = 0, range = 0;
    QString lastUpdated;
    QList<SysId> sysids;
    QList<BandplanEntry> bandplan;
    QStringList fleetmap;   // b0..b7, eight texts when has_fleetmap
    bool has_fleetmap = false;
};

struct SiteFreq
{
    int lcn = 0;
    double freq = 0; // MHz
    QString use;
    int ticked = 0;
};

struct Site
{
    int siteId = 0;
    qint32 sid = 0;
    qint32 siteNumber = 0;
    QString siteDescr, siteNeighbors, siteLocation, siteCtid, siteCt, siteModulation, siteNotes;
    double lat = 0, lon = 0, range = 0;
    QStringList licenses;
    QList<SiteFreq> freqs;
    int ticked = 0, ticked2 = 0;
};

struct Talkgroup
{
    qint32 tgId = 0;
    qint32 tgDec = 0;
    QString tgSubfleet;
    int tgLtr = 0;
    QString tgDescr, tgAlpha, tgMode;
    QList<Tag> tags;
    qint32 tgCid = 0;
    int tgSort = 0;
    QString tgDate;
    int ticked = 0;
};

struct TalkgroupCat
{
    qint32 tgCid = 0;
    qint32 sid = 0;
    QString tgCname;
    int tgSort = 0, tgSortBy = 0;
    double lat = 0, lon = 0, range = 0;
    QString lastUpdated;
    QList<Talkgroup> talkgroups;
    int ticked_count = 0, ticked = 0;
};

// Everything the operations fill, owned by the client.
struct Tables
{
    UserData user;
    QList<TrsType> trstype;
    QList<TrsFlavor> trsflavor;
    QList<TrsVoice> trsvoice;
    QList<Mode> modes;
    QList<Tag> tags;
    QList<StateEntry> states;
    StateInfo state_info;
    CountyInfo county_info;
    AgencyInfo agency_info;
    QList<SubcatFreq> subcat_freqs;
    ZipInfo zip_info;
    TrsDetails trs_details;
    QList<Site> sites;
    QList<TalkgroupCat> tgcats;
};

// stateName of the first state with that id, "Unknown" when none has it.
QString state_name_by_id(const Tables &t, qint32 stid);
// countyName of the first county of the loaded state with that id, "Unknown" when none.
QString county_name_by_id(const Tables &t, qint32 ctid);
// tgCname of the first category with that id, empty when none.
QString tgcat_name_by_id(const Tables &t, qint32 tgCid);

} // namespace webdb
