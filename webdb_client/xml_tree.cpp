#include "webdb_client/xml_tree.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>
#include <string_view>

namespace {
const XmlNode &empty_node()
{
    static const XmlNode n;
    return n;
}

bool is_true(const QString &v) { return v == QLatin1String("true") || v == QLatin1String("1"); }

// Whether `t` holds the ASCII text `s` at `i`.
template <typename Ch>
bool holds_at(std::basic_string_view<Ch> t, size_t i, std::string_view s)
{
    if (i > t.size() || t.size() - i < s.size())
        return false;
    for (size_t k = 0; k < s.size(); ++k)
        if (t[i + k] != Ch(static_cast<unsigned char>(s[k])))
            return false;
    return true;
}

// Index just past the ASCII text `end` at or after `from`, or the text's size
// when it never comes.
template <typename Ch>
size_t skip_to(std::basic_string_view<Ch> t, size_t from, std::string_view end)
{
    for (size_t i = t.find(Ch(end.front()), from); i != t.npos; i = t.find(Ch(end.front()), i + 1))
        if (holds_at(t, i, end))
            return i + end.size();
    return t.size();
}

// What one pass over the text finds before the stream reader sees it.
struct Markup
{
    int most = 0;         // the most attributes any start tag carries
    bool doctype = false; // a document type declaration
};

// One pass over the text the stream reader is given, before it sees it: the
// most attributes any start tag carries, and whether it holds a document type
// declaration. The reader checks every attribute of an element against all
// the others, so a tag with tens of thousands of them would hold the window
// for seconds; such a text is refused unread, and so is a document type
// declaration, whose attribute lists cost the same. Each construct ends where
// XML ends it (a comment at "-->", a CDATA section at "]]>", a processing
// instruction at "?>", an end tag or other "<!" markup at ">", a start tag at
// the first ">" outside a quoted value), so that nothing opened inside one is
// carried into the next; a "<!DOCTYPE" inside a comment, a CDATA section, an
// instruction or a value is none. The pass runs on bytes of an encoding that
// keeps ASCII as it is, or on the text decoded from UTF-16 or UTF-32.
template <typename Ch>
Markup scan_markup(std::basic_string_view<Ch> t)
{
    Markup m;
    size_t i = 0;
    const size_t n = t.size();
    while (i < n) {
        i = t.find(Ch('<'), i);
        if (i == t.npos)
            break;
        if (holds_at(t, i, "<!--")) {
            i = skip_to(t, i + 4, "-->");
            continue;
        }
        if (holds_at(t, i, "<![CDATA[")) {
            i = skip_to(t, i + 9, "]]>");
            continue;
        }
        if (holds_at(t, i, "<!DOCTYPE")) {
            m.doctype = true; // refused whatever follows
            return m;
        }
        if (holds_at(t, i, "<?")) {
            i = skip_to(t, i + 2, "?>");
            continue;
        }
        const Ch next = i + 1 < n ? t[i + 1] : Ch(0);
        if (next == Ch('!') || next == Ch('/')) {
            i = skip_to(t, i + 2, ">");
            continue;
        }
        // A start tag: every "=" outside a quoted value begins an attribute.
        int count = 0;
        Ch quote = 0;
        for (++i; i < n; ++i) {
            const Ch c = t[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == Ch('"') || c == Ch('\'')) {
                quote = c;
            } else if (c == Ch('=')) {
                ++count;
            } else if (c == Ch('>')) {
                break;
            }
        }
        m.most = std::max(m.most, count);
    }
    return m;
}

// An encoding in which every ASCII character is the byte of that value and no
// other character holds such a byte, so that the pass above may count on the
// bytes: UTF-8, US-ASCII, ISO-8859-n and windows-125n.
bool keeps_ascii(const QByteArray &name)
{
    const QByteArray n = name.toLower();
    if (n == "utf-8" || n == "us-ascii")
        return true;
    const auto digits = [](const QByteArray &d) {
        return !d.isEmpty() && d.size() <= 2 && d.front() != '0' &&
               std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (n.startsWith("iso-8859-"))
        return digits(n.mid(9)) && n.mid(9).toInt() <= 16;
    return n.size() == 12 && n.startsWith("windows-125") && n.back() >= '0' && n.back() <= '8';
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A text without a mark of UTF-16 or UTF-32 is read as UTF-8 until its XML
// declaration names another encoding. Why such a text is refused: an encoding
// named there that does not keep ASCII as it is, or an "encoding" there whose
// value is not read here. Empty when the bytes may be counted as they are.
QString encoding_refusal(const QByteArray &b)
{
    const std::string_view all(b.constData(), size_t(b.size()));
    const size_t start = all.starts_with("\xEF\xBB\xBF") ? 3 : 0; // UTF-8 mark
    if (!holds_at(all, start, "<?xml"))
        return {};
    // No declaration the reader accepts holds a ">" before its end.
    const std::string_view decl = all.substr(start, all.find('>', start) - start);
    for (size_t k = decl.find("encoding"); k != decl.npos; k = decl.find("encoding", k + 1)) {
        size_t i = k + 8;
        while (i < decl.size() && is_space(decl[i]))
            ++i;
        size_t close = decl.npos;
        if (i < decl.size() && decl[i] == '=') {
            ++i;
            while (i < decl.size() && is_space(decl[i]))
                ++i;
            if (i < decl.size() && (decl[i] == '"' || decl[i] == '\''))
                close = decl.find(decl[i], i + 1);
        }
        if (close == decl.npos)
            return QStringLiteral("an encoding declaration that is not understood");
        const QByteArray name(decl.data() + i + 1, qsizetype(close - i - 1));
        if (!keeps_ascii(name))
            return QStringLiteral("the declared encoding \"%1\" is not accepted")
                .arg(QString::fromLatin1(name.left(40)));
    }
    return {};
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
    // The reader takes a byte-order mark of UTF-16 or UTF-32, or a text
    // beginning with "<" in one of them, for the encoding of the whole text.
    // Such a text is decoded here, and the reader is given what was counted.
    // Any other text is read as bytes, decoded by its declaration.
    std::optional<QStringConverter::Encoding> wide;
    if (bytes.size() >= 4) {
        wide = QStringDecoder::encodingForData(bytes, u'<');
        if (wide == QStringConverter::Utf8)
            wide.reset();
    }
    QString decoded;
    Markup markup;
    if (wide) {
        decoded = QStringDecoder(*wide)(bytes); // the mark is left out
        markup = scan_markup(std::u16string_view(reinterpret_cast<const char16_t *>(decoded.utf16()),
                                                 size_t(decoded.size())));
    } else {
        out.error = encoding_refusal(bytes);
        if (!out.error.isEmpty())
            return out;
        markup = scan_markup(std::string_view(bytes.constData(), size_t(bytes.size())));
    }
    if (markup.doctype) {
        out.error = QStringLiteral("a document type declaration is not accepted");
        return out;
    }
    if (markup.most > kMaxAttributes) {
        out.error = QStringLiteral("an element with more than %1 attributes").arg(kMaxAttributes);
        return out;
    }
    QXmlStreamReader r;
    if (wide)
        r.addData(decoded); // read as decoded; a declaration does not change it
    else
        r.addData(bytes);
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
            // The pass above should have refused it; nothing past it is taken.
            if (r.attributes().size() > kMaxAttributes) {
                out.error = QStringLiteral("an element with more than %1 attributes").arg(kMaxAttributes);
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
