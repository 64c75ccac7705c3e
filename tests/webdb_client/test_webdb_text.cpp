// The web database client's offline parts: the XML reader's refusals, the
// service description parse, the number and tone routines and the settings.
#include "platform/settings_store.h"
#include "support/testenv.h"
#include "webdb_client/service_description.h"
#include "webdb_client/soap_client.h"
#include "webdb_client/text_utils.h"
#include "webdb_client/webdb_settings.h"
#include "webdb_client/xml_tree.h"

#include <QStringEncoder>
#include <QTest>

using namespace webdb;

namespace {
// A description with two operations; `extra` goes into getMode's binding operation.
QByteArray description(const QByteArray &port_prefix, const QByteArray &mode_binding)
{
    // Builds a description with two operations, getMode and getTag. port_prefix goes before
    // getMode's input and output message names in the port type. mode_binding becomes the whole
    // body of getMode's binding operation. getTag is always fully given, with soapAction
    // "urn:t#getTag", so a test can change only getMode and check that getTag is still read.
    return "<w:definitions xmlns:w=\"http://schemas.xmlsoap.org/wsdl/\" xmlns:s=\"http://schemas.xmlsoap.org/wsdl/soap/\""
           " targetNamespace=\"urn:t\">"
           "<w:message name=\"getMode\"><w:part name=\"mode\" type=\"xsd:int\"/></w:message>"
           "<w:message name=\"getModeResponse\"><w:part name=\"return\" type=\"tns:Modes\"/></w:message>"
           "<w:message name=\"getTag\"/><w:message name=\"getTagResponse\"/>"
           "<w:portType name=\"P\">"
           "<w:operation name=\"getMode\"><w:input message=\"" + port_prefix + "getMode\"/>"
           "<w:output message=\"" + port_prefix + "getModeResponse\"/></w:operation>"
           "<w:operation name=\"getTag\"><w:input message=\"tns:getTag\"/><w:output message=\"tns:getTagResponse\"/>"
           "</w:operation></w:portType>"
           "<w:binding name=\"B\" type=\"tns:P\"><s:binding style=\"rpc\"/>"
           "<w:operation name=\"getMode\">" + mode_binding + "</w:operation>"
           "<w:operation name=\"getTag\"><s:operation soapAction=\"urn:t#getTag\"/></w:operation>"
           "</w:binding></w:definitions>";
}
} // namespace

// Offline checks on the client's text handling. The data slots fill rows and each paired slot runs
// once per row. The remaining slots are one-off checks of the description model, the number and
// tone lookups and the stored settings.
class TestWebdbText : public QObject
{
    Q_OBJECT
private slots:
    void xml_refusals_data();
    void xml_refusals();
    void xml_names_without_prefix_and_nil();
    void xml_attribute_limit_data();
    void xml_attribute_limit();
    void xml_encodings_data();
    void xml_encodings();
    void description_parse_and_select();
    void description_lists_every_missing_item();
    void text_to_double_data();
    void text_to_double();
    void tone_indexes();
    void location_address_data();
    void location_address();
    void settings_and_login_defaults();
};

void TestWebdbText::xml_refusals_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("why");
    QTest::addColumn<qint64>("max_bytes");
    // The entity declaration is refused as a document type, so "&e;" never gets the chance to
    // expand.
    QTest::newRow("doctype") << QByteArray("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>") << "document type"
                             << qint64(1000);
    // With no declaration, "&e;" names nothing, so the reader itself reports the text as not
    // well-formed.
    QTest::newRow("undeclared entity") << QByteArray("<a>&e;</a>") << "not well-formed" << qint64(1000);
    // An error page served as HTML. The unclosed <br> makes it fail as XML, and the row expects a
    // refusal rather than an empty result.
    QTest::newRow("html page") << QByteArray("<html><body><h1>Error<br></h1></body></html>") << "not well-formed"
                               << qint64(1000);
    // 3 + 2000 + 4 = 2007 bytes against a cap of 1000, so the size check must refuse it.
    QTest::newRow("too large") << QByteArray("<a>") + QByteArray(2000, 'x') + "</a>" << "larger than" << qint64(1000);
    // An empty `why` is contained in every QString, so this row checks only that empty input is
    // refused.
    QTest::newRow("empty") << QByteArray() << "" << qint64(1000);
    // Seconds in the reader before it reports the declaration: refused unread.
    QByteArray attlist = "<!DOCTYPE r [<!ATTLIST r";
    // 40000 ATTLIST entries. The row passes the default kMaxBytes cap instead of 1000, so the
    // expected error must name the document type, not the size.
    for (int i = 0; i < 40000; ++i)
        attlist += " a" + QByteArray::number(i) + " CDATA \"v\"";
    attlist += ">]><r/>";
    QTest::newRow("doctype with a long attribute list") << attlist << "document type" << xmltree::kMaxBytes;
}

void TestWebdbText::xml_refusals()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, why);
    QFETCH(qint64, max_bytes);
    const XmlParse p = xmltree::parse(xml, max_bytes);
    QVERIFY(!p.ok);
    // A substring match keeps the rows tied to the reason for the refusal, not its exact wording.
    // The full error is printed on failure.
    QVERIFY2(p.error.contains(why), qPrintable(p.error));
}

// An element of n attributes a0="v" a1="v" ... (names begin with `name`, UTF-8)
static QByteArray element(int n, const QByteArray &value = "v", const QByteArray &name = "a")
{
    // For example, element(2) gives <e a0="v" a1="v"/>. Every name is distinct, so any refusal
    // comes from the count, not from duplicates.
    QByteArray e = "<e";
    for (int i = 0; i < n; ++i)
        e += " " + name + QByteArray::number(i) + "=\"" + value + "\"";
    return e + "/>";
}

// The UTF-8 text in another Unicode encoding, behind its byte-order mark or without one.
static QByteArray encoded(const QByteArray &utf8, QStringConverter::Encoding to, bool mark = true)
{
    // The text goes through QString so that the same document can be written in any Unicode
    // encoding. WriteBom puts the byte-order mark in front.
    QStringEncoder e(to, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return e(QString::fromUtf8(utf8));
}

// A name beginning with U+013E: in UTF-16 every attribute name holds a byte
// 0x3E, which is ">" to a pass over the bytes.
static const QByteArray kLcaron = "\xC4\xBE";

void TestWebdbText::xml_attribute_limit_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("ok");
    // The limit is inclusive: exactly kMaxAttributes passes and one more is refused.
    QTest::newRow("as many as allowed") << "<r>" + element(xmltree::kMaxAttributes) + "</r>" << true;
    QTest::newRow("one more") << "<r>" + element(xmltree::kMaxAttributes + 1) + "</r>" << false;
    // The limit holds in whatever Unicode encoding the reader is given.
    const QByteArray allowed = "<r>" + element(xmltree::kMaxAttributes, "v", kLcaron) + "</r>";
    const QByteArray more = "<r>" + element(xmltree::kMaxAttributes + 1, "v", kLcaron) + "</r>";
    QTest::newRow("as many as allowed, UTF-8") << allowed << true;
    QTest::newRow("one more, UTF-8") << more << false;
    // EF BB BF is the UTF-8 byte-order mark. It must not change the count.
    QTest::newRow("as many as allowed, UTF-8 with mark") << "\xEF\xBB\xBF" + allowed << true;
    QTest::newRow("one more, UTF-8 with mark") << "\xEF\xBB\xBF" + more << false;
    QTest::newRow("as many as allowed, UTF-16 LE") << encoded(allowed, QStringConverter::Utf16LE) << true;
    QTest::newRow("one more, UTF-16 LE") << encoded(more, QStringConverter::Utf16LE) << false;
    QTest::newRow("as many as allowed, UTF-16 BE") << encoded(allowed, QStringConverter::Utf16BE) << true;
    QTest::newRow("one more, UTF-16 BE") << encoded(more, QStringConverter::Utf16BE) << false;
    // Without a mark the reader still has to recognise UTF-16 and count the same attributes.
    QTest::newRow("one more, UTF-16 LE without mark") << encoded(more, QStringConverter::Utf16LE, false) << false;
    QTest::newRow("one more, UTF-16 BE without mark") << encoded(more, QStringConverter::Utf16BE, false) << false;
    QTest::newRow("as many as allowed, UTF-32 LE") << encoded(allowed, QStringConverter::Utf32LE) << true;
    QTest::newRow("one more, UTF-32 LE") << encoded(more, QStringConverter::Utf32LE) << false;
    QTest::newRow("one more, UTF-32 BE without mark") << encoded(more, QStringConverter::Utf32BE, false) << false;
    // 1.7 MB: seconds in the reader if it got that far.
    QTest::newRow("80000 in UTF-16 LE")
        << encoded("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>" + element(80000, "v", kLcaron) + "</r>",
                   QStringConverter::Utf16LE)
        << false;
    // 1.4 MB, well under the size cap: refused before the reader spends
    // seconds comparing every attribute with every other.
    QTest::newRow("100000 in one element") << "<r>" + element(100000) + "</r>" << false;
    // The limit also applies to the document element itself, with no wrapper around it.
    QTest::newRow("on the document element") << element(100000) << false;
    QByteArray many;
    for (int i = 0; i < 20000; ++i)
        many += element(5);
    // 20000 elements of 5 attributes each, 100000 in total, is accepted. The limit is per element,
    // not per document.
    QTest::newRow("a few on each of many elements") << "<r>" + many + "</r>" << true;
    // Each construct ends where XML ends it, and nothing opened in one hides
    // the attributes after it: an instruction ends at "?>", not at its first ">".
    const QByteArray hidden[] = {"<?p > <x ' ?>", "<?p > <!-- ?>", "<?p > <![CDATA[ ?>"};
    const char *what[] = {"a quote", "a comment opener", "a CDATA opener"};
    // Two rows for each of the three instructions: one at the limit and one just over it.
    for (int k = 0; k < 3; ++k) {
        QTest::newRow(qPrintable(QStringLiteral("as many as allowed, behind an instruction with ") + what[k]))
            << hidden[k] + "<r>" + element(xmltree::kMaxAttributes) + "</r>" << true;
        QTest::newRow(qPrintable(QStringLiteral("one more, behind an instruction with ") + what[k]))
            << hidden[k] + "<r>" + element(xmltree::kMaxAttributes + 1) + "</r>" << false;
    }
    // The same instruction placed inside the root instead of before it.
    QTest::newRow("as many as allowed, behind an instruction inside the root")
        << "<r>" + hidden[0] + element(xmltree::kMaxAttributes) + "</r>" << true;
    QTest::newRow("one more, behind an instruction inside the root")
        << "<r>" + hidden[0] + element(xmltree::kMaxAttributes + 1) + "</r>" << false;
    // The hidden-instruction case combined with UTF-16 and kLcaron names, so both traps apply at
    // once.
    QTest::newRow("as many as allowed, behind an instruction, UTF-16 LE")
        << encoded(hidden[0] + allowed, QStringConverter::Utf16LE) << true;
    QTest::newRow("one more, behind an instruction, UTF-16 LE")
        << encoded(hidden[0] + more, QStringConverter::Utf16LE) << false;
    // A large count behind an instruction must still be refused as too many attributes, not read
    // through.
    QTest::newRow("80000 behind an instruction") << hidden[0] + "<r>" + element(80000) + "</r>" << false;
    // Not a declaration where XML does not read one.
    QTest::newRow("a document type named in a comment, CDATA and an instruction")
        << QByteArray("<r><!-- <!DOCTYPE r> --><![CDATA[<!DOCTYPE r>]]><?p <!DOCTYPE r> ?>") +
               element(xmltree::kMaxAttributes) + "</r>"
        << true;
    // Quotes, "=" and ">" inside attribute values, comments, CDATA and an instruction. None of
    // them may count as an attribute, so only the 3 real ones are counted and the document is
    // accepted.
    QTest::newRow("signs inside values, comments and CDATA")
        << "<r><!-- " + QByteArray(500, '=') + " --><![CDATA[" + QByteArray(500, '=') + "]]>" +
               element(3, "a=b>c='d'" + QByteArray(200, '=')) + "<?pi " + QByteArray(300, '=') + "?></r>"
        << true;
}

void TestWebdbText::xml_attribute_limit()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, ok);
    // Uses the default size cap. The refusals expected here come from the count, not from size.
    const XmlParse p = xmltree::parse(xml);
    QCOMPARE(p.ok, ok);
    if (!ok)
        QVERIFY2(p.error.contains("attributes"), qPrintable(p.error));
}

void TestWebdbText::xml_encodings_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("why"); // empty: read, with "\u013E" as the value and the text
    // The same character, U+013E, appears as an attribute value and as text, so both paths of
    // decoding are checked.
    const QByteArray doc = "<r a=\"" + kLcaron + "\">" + kLcaron + "</r>";
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doc;
    const QByteArray utf16 = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + doc;
    QTest::newRow("UTF-8") << utf8 << "";
    QTest::newRow("UTF-8 without declaration") << doc << "";
    QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + utf8 << "";
    // The encoding name is matched without regard to case.
    QTest::newRow("UTF-8 with mark, lower case name") << "\xEF\xBB\xBF" + QByteArray(utf8).replace("UTF", "utf") << "";
    QTest::newRow("UTF-16 LE") << encoded(utf16, QStringConverter::Utf16LE) << "";
    QTest::newRow("UTF-16 BE") << encoded(utf16, QStringConverter::Utf16BE) << "";
    QTest::newRow("UTF-16 LE without mark") << encoded(utf16, QStringConverter::Utf16LE, false) << "";
    QTest::newRow("UTF-32 BE") << encoded(doc, QStringConverter::Utf32BE) << "";
    // The text is read as its mark says, as it was counted.
    QTest::newRow("UTF-16 declared UTF-8") << encoded(utf8, QStringConverter::Utf16LE) << "";
    // A single-byte encoding: the test expects byte 0xB5 to be read as U+013E in both places.
    QTest::newRow("ISO-8859-2")
        << QByteArray("<?xml version='1.0' encoding='ISO-8859-2'?><r a=\"\xB5\">\xB5</r>") << "";

    // Declared in an encoding that puts other bytes for "<", "=" and ">", or
    // none the reader would take as a mark: refused unread.
    QByteArray wide = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + encoded(doc, QStringConverter::Utf16LE, false);
    QTest::newRow("UTF-16 declared, no mark") << wide << "UTF-16";
    // replace changes wide itself, so this row gets the UTF-16LE spelling. Any later use of wide
    // would see it too.
    QTest::newRow("UTF-16LE declared, no mark") << wide.replace("UTF-16", "UTF-16LE") << "UTF-16LE";
    // A UTF-8 mark contradicting a declaration of UTF-16 is refused rather than trusted either
    // way.
    QTest::newRow("UTF-16 declared after a UTF-8 mark") << "\xEF\xBB\xBF" + utf16 << "UTF-16";
    // QByteArray(utf8) copies first, so utf8 keeps "UTF-8" for the rows after this one.
    QTest::newRow("EBCDIC") << QByteArray(utf8).replace("UTF-8", "IBM037") << "IBM037";
    QTest::newRow("ISO-2022-JP") << QByteArray(utf8).replace("UTF-8", "ISO-2022-JP") << "ISO-2022-JP";
    QTest::newRow("ISO-8859 without part") << QByteArray(utf8).replace("UTF-8", "ISO-8859-") << "ISO-8859-";
    // Whitespace and a newline around "=" and single quotes still parse as a declaration. The
    // named UTF-32 is then refused.
    QTest::newRow("spaces around the sign")
        << QByteArray(utf8).replace("encoding=\"UTF-8\"", "encoding \n= 'UTF-32'") << "UTF-32";
    // A character reference is not expanded in the declaration. The error quotes it as written.
    QTest::newRow("a character reference")
        << QByteArray(utf8).replace("UTF-8", "UTF&#45;16") << "UTF&#45;16";
    // An unquoted encoding value is refused as not understood instead of being guessed.
    QTest::newRow("without quotes") << QByteArray(utf8).replace("\"UTF-8\"", "UTF-16") << "not understood";
}

void TestWebdbText::xml_encodings()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, why);
    const XmlParse p = xmltree::parse(xml);
    // An empty reason means the document must be read, and both the value and the text must come
    // out as U+013E.
    if (why.isEmpty()) {
        QVERIFY2(p.ok, qPrintable(p.error));
        QCOMPARE(p.root.name, QStringLiteral("r"));
        QCOMPARE(p.root.attr("a"), QStringLiteral("\u013E"));
        QCOMPARE(p.root.text, QStringLiteral("\u013E"));
    } else {
        QVERIFY(!p.ok);
        // A refusal must mention "encoding" and also the name or text that caused it.
        QVERIFY2(p.error.contains("encoding") && p.error.contains(why), qPrintable(p.error));
    }
}

void TestWebdbText::xml_names_without_prefix_and_nil()
{
    // The prefixes differ (e:, ns9:, xsi:). The lookups below use bare local names.
    const XmlParse p = xmltree::parse(
        "<e:Envelope xmlns:e=\"urn:e\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><e:Body>"
        "<ns9:r xsi:type=\"x\"><a xsi:nil=\"true\">stale</a><b>1 &amp; 2</b></ns9:r></e:Body></e:Envelope>");
    QVERIFY2(p.ok, qPrintable(p.error));
    // child() matches on the name without its prefix, so "Body" finds e:Body and "r" finds ns9:r.
    const XmlNode &r = p.root.child("Body").child("r");
    // qname keeps the prefix as written, while name is used for lookups.
    QCOMPARE(r.qname, QStringLiteral("ns9:r"));
    QCOMPARE(r.attr("type"), QStringLiteral("x"));
    // With xsi:nil="true", child_text returns a null string and ignores the "stale" content.
    QVERIFY(r.child("a").nil);
    QCOMPARE(r.child_text("a"), QString());
    // The entity is decoded in the text.
    QCOMPARE(r.child_text("b"), QStringLiteral("1 & 2"));
    // A missing child gives a null node rather than failing, so chained lookups stay usable.
    QVERIFY(r.child("missing").is_null());
}

void TestWebdbText::description_parse_and_select()
{
    // A prefix of another length than "tns:" still names the message.
    const DescriptionParse d =
        parse_description(description("x:", "<s:operation soapAction=\"urn:t#getMode\" style=\"rpc\"/>"
                                            "<w:input><s:body use=\"encoded\" namespace=\"urn:t\"/></w:input>"));
    QVERIFY2(d.ok, qPrintable(d.error));
    QVERIFY2(d.missing.isEmpty(), qPrintable(d.missing.join('|')));
    QCOMPARE(d.model.target_namespace, QStringLiteral("urn:t"));
    CurrentOperation op;
    // The test expects index 8 to select getMode from this model.
    QVERIFY(select_operation(d.model, 8, op));
    QCOMPARE(op.method_name(), QStringLiteral("getMode"));
    QCOMPARE(op.response_name(), QStringLiteral("getModeResponse"));
    QCOMPARE(op.binding.soap_action, QStringLiteral("urn:t#getMode"));
    QCOMPARE(op.binding.input.use, QStringLiteral("encoded"));
    // getMode's input message has exactly one part, "mode".
    QCOMPARE(op.input_parts.size(), 1);

    // An operation the description lacks keeps nothing of the one before.
    QVERIFY(!select_operation(d.model, 9, op));
    // When the operation is missing from the description, the call still sets the name for index 9
    // and returns false. Everything else is cleared.
    QCOMPARE(op.name, QStringLiteral("getTrsType"));
    QVERIFY(op.binding.soap_action.isEmpty());
    QVERIFY(op.input_message.isEmpty());
    // Index 29 has no name at all, so even the name is left empty.
    QVERIFY(!select_operation(d.model, 29, op));
    QVERIFY(op.name.isEmpty());
}

void TestWebdbText::description_lists_every_missing_item()
{
    // getMode has no soapAction; the port type's getMode input has no message.
    QByteArray text = description("tns:", "<s:operation style=\"rpc\"/>");
    // Removing the message attribute leaves the port type's getMode input with nothing to refer
    // to.
    text.replace("<w:input message=\"tns:getMode\"/>", "<w:input/>");
    const DescriptionParse d = parse_description(text);
    QVERIFY(d.ok);
    // Gaps do not fail the parse. Each one is listed, two here, so one message can report them
    // all.
    QCOMPARE(d.missing.size(), 2);
    QVERIFY(d.missing.join('|').contains("soapAction"));
    QVERIFY(d.missing.join('|').contains("message"));
    // The rest is read.
    CurrentOperation op;
    // Index 7 selects getTag, whose description is complete.
    QVERIFY(select_operation(d.model, 7, op));
    QCOMPARE(op.binding.soap_action, QStringLiteral("urn:t#getTag"));

    // Either a root that is not a definitions element, or an HTML error page, fails the parse
    // outright.
    QVERIFY(!parse_description("<html><body>503</body></html>").ok);
    QVERIFY(!parse_description("<a/>").ok);
}

void TestWebdbText::text_to_double_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("frequency") << "154.4300" << 154.43;
    QTest::newRow("leading blanks") << "  851.0125" << 851.0125;
    // Parsing stops at the first character that cannot continue the number, and the rest is
    // ignored.
    QTest::newRow("trailing text") << "12.5 MHz" << 12.5;
    // A comma ends the number, so "154,43" gives 154, not 154.43.
    QTest::newRow("comma is no point") << "154,43" << 154.0;
    QTest::newRow("negative") << "-118.25" << -118.25;
    QTest::newRow("point first") << ".5" << 0.5;
    // Input with no digits gives 0, not an error.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
}

void TestWebdbText::text_to_double()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE on doubles uses a fuzzy comparison, so 154.43 matches despite binary rounding.
    QCOMPARE(webdb::text_to_double(text), value);
}

void TestWebdbText::tone_indexes()
{
    // CSQ is index 0. The test expects tones from 67.0 PL through 254.1 PL to take indexes 1 to
    // 51.
    QCOMPARE(tone_pl_index("CSQ"), 0);
    QCOMPARE(tone_pl_index("67.0 PL"), 1);
    QCOMPARE(tone_pl_index("69.3 PL"), 2);
    QCOMPARE(tone_pl_index("71.0 PL"), 3);
    QCOMPARE(tone_pl_index("71.9 PL"), 4);
    QCOMPARE(tone_pl_index("254.1 PL"), 51);
    // Without the " PL" suffix the text is not recognised and gives 0, the same as CSQ.
    QCOMPARE(tone_pl_index("67.0"), 0);
    QCOMPARE(tone_dpl_index("23 DPL"), 1);
    // The test expects 274 DPL to sit between 244 and 245 in index order, so indexes do not follow
    // numeric order.
    QCOMPARE(tone_dpl_index("244 DPL"), tone_dpl_index("274 DPL") - 1);
    QCOMPARE(tone_dpl_index("245 DPL"), tone_dpl_index("274 DPL") + 1);
    QCOMPARE(tone_dpl_index("754 DPL"), 104);
    // A leading zero is not matched, so the text must match exactly.
    QCOMPARE(tone_dpl_index("023 DPL"), 0);
    QCOMPARE(mode_letter_text("M"), QStringLiteral("Mixed Mode"));
    // An unknown mode is returned unchanged.
    QCOMPARE(mode_letter_text("FMN"), QStringLiteral("FMN"));
    // The result keeps its leading space. An unknown letter gives an empty string.
    QCOMPARE(site_use_text("d"), QStringLiteral(" Control"));
    QCOMPARE(site_use_text("x"), QString());
}

void TestWebdbText::location_address_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalised"); // empty: refused
    QTest::newRow("local default") << local_default_address() << local_default_address();
    // A missing trailing slash is added to the normalised address.
    QTest::newRow("slash added") << "http://10.0.0.5:9000/soap2" << "http://10.0.0.5:9000/soap2/";
    QTest::newRow("https") << "https://example.org/soap2/" << "https://example.org/soap2/";
    // Only http and https with no user information are accepted. Anything else, empty input
    // included, is refused.
    QTest::newRow("no scheme") << "127.0.0.1/soap2/" << "";
    QTest::newRow("ftp") << "ftp://example.org/" << "";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("credentials in it") << "http://u:p@example.org/" << "";
    QTest::newRow("empty") << "" << "";
}

void TestWebdbText::location_address()
{
    QFETCH(QString, text);
    QFETCH(QString, normalised);
    QString out;
    // The normalised output is checked only when the address is accepted.
    QCOMPARE(valid_location_address(text, &out), !normalised.isEmpty());
    if (!normalised.isEmpty())
        QCOMPARE(out, normalised);
}

void TestWebdbText::settings_and_login_defaults()
{
    // TestEnv supplies the state that owns the settings store used below.
    TestEnv env;
    auto st = env.make_state();
    SettingsStore &s = *st->settings;
    QCOMPARE(get_webdb_setting(s, "appkey", ""), QString());
    // With the default "1x", the test expects "1" back, not the default as given.
    QCOMPARE(get_webdb_setting(s, "country", "1x"), QStringLiteral("1"));
    save_webdb_setting(s, "appkey", "  12345678 ");
    // Leading spaces are dropped on save.
    QCOMPARE(get_webdb_setting(s, "appkey", ""), QStringLiteral("12345678 "));
    // The raw stored value differs from what get_webdb_setting returns, so it transforms the
    // stored text when reading it back.
    QCOMPARE(s.read_regvalue(kWebdbSettingsKey, "appkey").toString(), QStringLiteral("12345678 x"));

    Client c(&s);
    c.location = Location{1, "http://127.0.0.1:1/soap2/"};
    // Overwrites the login and location set just above. The credentials are cleared and the
    // zipcode is fixed.
    c.set_login_defaults();
    QVERIFY(c.login.username.isEmpty());
    QVERIFY(c.login.password.isEmpty());
    QCOMPARE(c.login.zipcode, QStringLiteral("90271"));
    // The location is reset to index 0 and to web_service_endpoint(), which is expected to use
    // https.
    QCOMPARE(c.location.index, 0);
    QCOMPARE(c.location.address, web_service_endpoint());
    QVERIFY(c.location.address.startsWith("https://"));
}

// Creates a QCoreApplication without a GUI and runs every private slot, each data slot just before
// its test.
QTEST_GUILESS_MAIN(TestWebdbText)
#include "test_webdb_text.moc"
