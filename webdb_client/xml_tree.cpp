#include "webdb_client/xml_tree.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <string_view>

namespace {
const XmlNode &empty_node()
{
    static const XmlNode n;
    return n;
}

bool is_true(const QString &v) { return v == QLatin1String("true") || v == QLatin1String("1"); }

// Index of `end` at or after `from`, or the text's size when it never comes.
qsizetype skip_to(const QByteArray &b, qsizetype from, const char *end)
{
    const qsizetype i = b.indexOf(end, from);
    return i < 0 ? b.size() : i + qsizetype(qstrlen(end));
}

// One pass over the raw text, before the stream reader sees it: the most
// attributes any start tag carries. The reader checks every attribute of an
// element against all the others, so a tag with tens of thousands of them
// would hold the window for seconds; such a text is refused unread.
int most_attributes(const QByteArray &b)
{
    int most = 0;
    qsizetype i = 0;
    const qsizetype n = b.size();
    while (i < n) {
        i = b.indexOf('<', i);
        if (i < 0)
            break;
        const std::string_view rest(b.constData() + i, size_t(n - i));
        if (rest.starts_with("<!--")) {
            i = skip_to(b, i + 4, "-->");
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            i = skip_to(b, i + 9, "]]>");
            continue;
        }
        const char next = i + 1 < n ? b.at(i + 1) : '\0';
        if (next == '!' || next == '?' || next == '/') {
            i = skip_to(b, i + 1, ">");
            continue;
        }
        // A start tag: every "=" outside a quoted value begins an attribute.
        int count = 0;
        char quote = 0;
        for (++i; i < n; ++i) {
            const char c = b.at(i);
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++count;
            } else if (c == '>') {
                break;
            }
        }
        most = std::max(most, count);
    }
    return most;
}
} // namespace

const XmlNode &XmlNode::child(const QString &local) const
{
    for (const XmlNode &c : children)
        if (c.name == local)
            return c;
    return empty_node();
}

bool XmlNode::has_child(const QString &local) const { return !child(local).is_null(); }

QString XmlNode::child_text(const QString &local) const
{
    const XmlNode &c = child(local);
    return c.nil ? QString() : c.text;
}

QString XmlNode::attr(const QString &local) const
{
    for (const auto &a : attrs)
        if (a.first == local)
            return a.second;
    return QString();
}

bool XmlNode::has_attr(const QString &local) const
{
    for (const auto &a : attrs)
        if (a.first == local)
            return true;
    return false;
}

const XmlNode *XmlNode::find(const QString &local) const
{
    for (const XmlNode &c : children) {
        if (c.name == local)
            return &c;
        if (const XmlNode *d = c.find(local))
            return d;
    }
    return nullptr;
}

QList<const XmlNode *> XmlNode::find_all(const QString &local) const
{
    QList<const XmlNode *> out;
    for (const XmlNode &c : children) {
        if (c.name == local)
            out.append(&c);
        out.append(c.find_all(local));
    }
    return out;
}

namespace xmltree {

QString local_name(const QString &qualified)
{
    const int i = qualified.lastIndexOf(QLatin1Char(':'));
    return i < 0 ? qualified : qualified.mid(i + 1);
}

XmlParse parse(const QByteArray &bytes, qint64 max_bytes)
{
    XmlParse out;
    if (max_bytes > 0 && bytes.size() > max_bytes) {
        out.error = QStringLiteral("the document is larger than %1 bytes").arg(max_bytes);
        return out;
    }
    if (most_attributes(bytes) > kMaxAttributes) {
        out.error = QStringLiteral("an element with more than %1 attributes").arg(kMaxAttributes);
        return out;
    }
    QXmlStreamReader r(bytes);
    r.setNamespaceProcessing(false);
    QList<XmlNode> stack;
    bool have_root = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            out.error = QStringLiteral("a document type declaration is not accepted");
            return out;
        case QXmlStreamReader::EntityReference:
            out.error = QStringLiteral("entity references are not accepted");
            return out;
        case QXmlStreamReader::StartElement: {
            if (have_root && stack.isEmpty()) {
                out.error = QStringLiteral("more than one document element");
                return out;
            }
            if (stack.size() > 200) {
                out.error = QStringLiteral("elements nested too deeply");
                return out;
            }
            XmlNode n;
            n.qname = r.qualifiedName().toString();
            n.name = local_name(n.qname);
            for (const QXmlStreamAttribute &a : r.attributes()) {
                const QString q = a.qualifiedName().toString();
                if (q == QLatin1String("xmlns") || q.startsWith(QLatin1String("xmlns:"))) {
                    n.attrs.append({q, a.value().toString()}); // declarations keep their full name
                    continue;
                }
                const QString local = local_name(q);
                n.attrs.append({local, a.value().toString()});
                if (local == QLatin1String("nil") && is_true(a.value().toString()))
                    n.nil = true;
            }
            stack.append(n);
            break;
        }
        case QXmlStreamReader::Characters:
            if (!stack.isEmpty())
                stack.last().text += r.text();
            break;
        case QXmlStreamReader::EndElement: {
            XmlNode n = stack.takeLast();
            if (!n.children.isEmpty() && n.text.trimmed().isEmpty())
                n.text.clear();
            if (n.nil)
                n.text.clear();
            if (stack.isEmpty()) {
                out.root = std::move(n);
                have_root = true;
            } else {
                stack.last().children.append(std::move(n));
            }
            break;
        }
        default:
            break;
        }
    }
    if (r.hasError()) {
        out.error = QStringLiteral("not well-formed XML (line %1: %2)").arg(r.lineNumber()).arg(r.errorString());
        return out;
    }
    if (!have_root) {
        out.error = QStringLiteral("no document element");
        return out;
    }
    out.ok = true;
    return out;
}

} // namespace xmltree
