#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// A small read-only tree of an XML document from the web service. Element and
// attribute names are kept without their prefix (the part up to the last ":"),
// so that "tns:getUserData", "ns1:getUserData" and "getUserData" read alike.
// Documents with a DOCTYPE, entity references, more than the size cap or an
// element of more than kMaxAttributes attributes are refused before anything
// of them is used. A document with a UTF-16 or UTF-32 byte-order mark (or
// beginning with "<" in one of them) is read in that encoding; any other must
// be in UTF-8 or declare an encoding that keeps ASCII as it is (US-ASCII,
// ISO-8859-n, windows-125n).
struct XmlNode
{
    QString name;                               // local name
    QString qname;                              // name as written, prefix included
    QList<QPair<QString, QString>> attrs;       // local name -> value, in order
    QString text;                               // character data of a leaf
    QList<XmlNode> children;
    bool nil = false;                           // xsi:nil="true"

    bool is_null() const { return name.isEmpty(); }
    // First child of that local name; an empty node when there is none.
    const XmlNode &child(const QString &local) const;
    bool has_child(const QString &local) const;
    // Text of the first child of that name; empty for a missing or nil child.
    QString child_text(const QString &local) const;
    QString attr(const QString &local) const;
    bool has_attr(const QString &local) const;
    // First element of that local name at any depth below this one (document order).
    const XmlNode *find(const QString &local) const;
    // Every element of that local name at any depth below this one.
    QList<const XmlNode *> find_all(const QString &local) const;
};

struct XmlParse
{
    bool ok = false;
    QString error; // why the text was refused
    XmlNode root;  // the document element
};

namespace xmltree {

inline constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
// An element of a real answer or description carries a handful of
// attributes; a text with an element of more is refused before it is read.
inline constexpr int kMaxAttributes = 64;

// Local part of a qualified name: "tns:abc" -> "abc".
QString local_name(const QString &qualified);

XmlParse parse(const QByteArray &bytes, qint64 max_bytes = kMaxBytes);

} // namespace xmltree
