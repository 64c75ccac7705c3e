/*
 * Turns the text of a service description into a ServiceDescription model and picks one operation
 * out of it for a request. parse_description parses the XML and finds the definitions element,
 * either as the root or below it. It walks that element's children, handing types and binding to
 * read_types and read_binding and reading messages, the port type and the service itself. One
 * Reader, shared by all of them, adds a line to the result's missing list for each absent required
 * attribute or element, so parsing goes on and reports every gap instead of stopping at the first.
 * select_operation then joins a table index to the port operation, messages, binding and complex
 * types of that name.
 */
#include "webdb_client/service_description.h"

#include "webdb_client/xml_tree.h"

namespace webdb {

namespace {
// Each operation's index is its position here: operation_name and select_operation read entries by
// index, so reordering or inserting entries changes which operation every caller's index means.
const char *const kOperations[kOperationCount] = {
    "getTrsTalkgroups", "getTrsTalkgroupCats", "getTrsDetails", "getTrsBySysid", "getTrsSites",
    "getStatesByList", "getCountiesByList", "getTag", "getMode", "getTrsType",
    "getTrsFlavor", "getTrsVoice", "getCountryList", "getCountryInfo", "getStateInfo",
    "getCountyInfo", "getAgencyInfo", "getSubcatFreqs", "searchCountyFreq", "searchStateFreq",
    "searchMetroFreq", "getCountyFreqsByTag", "getAgencyFreqsByTag", "getMetroArea", "getZipcodeInfo",
    "fccGetCallsign", "fccGetRadioServiceCode", "fccGetProxCallsigns", "getUserData"};

// Reads attributes and notes the ones the description lacks.
struct Reader
{
    // A reference to parse_description's DescriptionParse::missing, so every helper appends to the
    // one list that is returned.
    QStringList &missing;
    // The caller still gets n.attr(name) when the attribute is absent; the absence is only
    // recorded, as "where: attribute \"name\"".
    QString attr(const XmlNode &n, const QString &name, const QString &where)
    {
        if (!n.has_attr(name))
            missing << QStringLiteral("%1: attribute \"%2\"").arg(where, name);
        return n.attr(name);
    }
    const XmlNode *first(const XmlNode &n, const QString &name, const QString &where)
    {
        // The node itself is checked before n.find, so passing an element that already has the
        // wanted name returns it unchanged.
        const XmlNode *f = n.name == name ? &n : n.find(name);
        if (!f)
            missing << QStringLiteral("%1: element \"%2\"").arg(where, name);
        return f;
    }
};

// Without a schema element this records "types: element \"schema\"" and returns before clearing,
// so the model keeps any earlier types and imports. Otherwise both lists are cleared, so a later
// types element replaces the contents of an earlier one.
void read_types(const XmlNode &types, ServiceDescription &d, Reader &rd)
{
    const XmlNode *schema = rd.first(types, QStringLiteral("schema"), QStringLiteral("types"));
    if (!schema)
        return;
    // Optional: an absent targetNamespace is not recorded as missing.
    d.schema_namespace = schema->attr(QStringLiteral("targetNamespace"));
    d.complex_types.clear();
    d.imports.clear();
    for (const XmlNode &c : schema->children) {
        if (c.name == QLatin1String("import")) {
            d.imports << c.attr(QStringLiteral("namespace"));
        } else if (c.name == QLatin1String("complexType")) {
            ComplexType t;
            t.name = c.attr(QStringLiteral("name"));
            // Only a complexType's first child is inspected; a complexType with no children is
            // still added, holding just its name.
            if (!c.children.isEmpty()) {
                const XmlNode &first = c.children.first();
                if (first.name == QLatin1String("all") || first.name == QLatin1String("sequence")) {
                    // The name and type pairs keep the order of the element nodes that find_all
                    // returns.
                    for (const XmlNode *e : first.find_all(QStringLiteral("element")))
                        t.elements.append({e->attr(QStringLiteral("name")), e->attr(QStringLiteral("type"))});
                } else if (first.name == QLatin1String("complexContent")) {
                    // complexContent without a restriction leaves is_array false and adds the type
                    // with no elements.
                    if (const XmlNode *res = first.find(QStringLiteral("restriction"))) {
                        t.is_array = true;
                        t.base = res->attr(QStringLiteral("base"));
                        if (const XmlNode *a = res->find(QStringLiteral("attribute"))) {
                            t.ref = a->attr(QStringLiteral("ref"));
                            t.array_type = a->attr(QStringLiteral("arrayType"));
                        }
                    }
                }
            }
            d.complex_types.append(t);
        }
    }
}

void read_binding(const XmlNode &b, ServiceDescription &d, Reader &rd)
{
    // Only the binding name is required; type, style and transport are read without recording
    // their absence.
    d.binding_name = rd.attr(b, QStringLiteral("name"), QStringLiteral("binding"));
    d.binding_type = b.attr(QStringLiteral("type"));
    for (const XmlNode &c : b.children)
        if (c.name == QLatin1String("binding")) {
            d.binding_style = c.attr(QStringLiteral("style"));
            d.binding_transport = c.attr(QStringLiteral("transport"));
        }
    // Cleared here, so a second binding element replaces the first one's operations rather than
    // adding to them.
    d.binding_operations.clear();
    for (const XmlNode &op : b.children) {
        if (op.name != QLatin1String("operation"))
            continue;
        BindingOperation bo;
        bo.name = rd.attr(op, QStringLiteral("name"), QStringLiteral("binding operation"));
        const QString where = QStringLiteral("binding operation %1").arg(bo.name);
        // The SOAP operation element sits below the binding's own "operation".
        if (const XmlNode *inner = op.find(QStringLiteral("operation"))) {
            // A missing soapAction is recorded under the operation, e.g. "binding operation
            // getTag: attribute \"soapAction\"".
            bo.soap_action = rd.attr(*inner, QStringLiteral("soapAction"), where);
            bo.style = inner->attr(QStringLiteral("style"));
        } else {
            // Written by hand, since there is no node to pass to the Reader.
            rd.missing << QStringLiteral("%1: element \"soap:operation\"").arg(where);
        }
        for (const XmlNode &io : op.children) {
            if (io.name != QLatin1String("input") && io.name != QLatin1String("output"))
                continue;
            // An input or output without a body element leaves that SoapBody default-constructed.
            SoapBody &body = io.name == QLatin1String("input") ? bo.input : bo.output;
            if (const XmlNode *sb = io.find(QStringLiteral("body"))) {
                body.use = sb->attr(QStringLiteral("use"));
                body.ns = sb->attr(QStringLiteral("namespace"));
                body.encoding_style = sb->attr(QStringLiteral("encodingStyle"));
            }
        }
        d.binding_operations.append(bo);
    }
}

} // namespace

// Example: index 7 gives "getTag", while -1 or 29 gives a null string, which select_operation
// treats as an unknown operation.
QString operation_name(int index)
{
    if (index < 0 || index >= kOperationCount)
        return QString();
    return QString::fromLatin1(kOperations[index]);
}

// Both names are the local part of the qualified message names taken from the port type.
QString CurrentOperation::method_name() const { return xmltree::local_name(input_message); }
QString CurrentOperation::response_name() const { return xmltree::local_name(output_message); }

DescriptionParse parse_description(const QByteArray &text)
{
    DescriptionParse out;
    const XmlParse xml = xmltree::parse(text);
    // A text that is not XML yields ok false with the parser's error and an empty model.
    if (!xml.ok) {
        out.error = xml.error;
        return out;
    }
    const XmlNode *defs = xml.root.name == QLatin1String("definitions") ? &xml.root
                                                                        : xml.root.find(QStringLiteral("definitions"));
    if (!defs) {
        out.error = QStringLiteral("no \"definitions\" element");
        return out;
    }
    ServiceDescription &d = out.model;
    Reader rd{out.missing};
    // The targetNamespace is required, because envelope builds the request's method namespace from
    // it.
    d.target_namespace = rd.attr(*defs, QStringLiteral("targetNamespace"), QStringLiteral("definitions"));
    // Each xmlns declaration is kept as "name=value"; for example, an attribute xmlns:tns with
    // value v becomes "xmlns:tns=v".
    for (const auto &a : defs->attrs)
        if (a.first == QLatin1String("xmlns") || a.first.startsWith(QLatin1String("xmlns:")))
            d.namespace_decls << a.first + QLatin1Char('=') + a.second;
    // Children are handled in document order. Messages accumulate, while portType and binding
    // clear their lists and single fields are overwritten, so with repeats the last element wins.
    for (const XmlNode &c : defs->children) {
        if (c.name == QLatin1String("types")) {
            read_types(c, d, rd);
        } else if (c.name == QLatin1String("message")) {
            Message m;
            m.name = rd.attr(c, QStringLiteral("name"), QStringLiteral("message"));
            for (const XmlNode &p : c.children)
                if (p.name == QLatin1String("part"))
                    m.parts.append({p.attr(QStringLiteral("name")), p.attr(QStringLiteral("type"))});
            d.messages.append(m);
        } else if (c.name == QLatin1String("portType")) {
            d.port_type_name = c.attr(QStringLiteral("name"));
            d.port_operations.clear();
            for (const XmlNode &op : c.children) {
                if (op.name != QLatin1String("operation"))
                    continue;
                PortOperation po;
                po.name = rd.attr(op, QStringLiteral("name"), QStringLiteral("port type operation"));
                const QString where = QStringLiteral("port type operation %1").arg(po.name);
                po.documentation = op.child_text(QStringLiteral("documentation"));
                // child returns a null node when the element is absent. A missing input leaves
                // po.input empty, and select_operation rejects that.
                const XmlNode &in = op.child(QStringLiteral("input"));
                const XmlNode &outp = op.child(QStringLiteral("output"));
                if (in.is_null())
                    rd.missing << QStringLiteral("%1: element \"input\"").arg(where);
                else
                    po.input = rd.attr(in, QStringLiteral("message"), where + QStringLiteral(" input"));
                if (outp.is_null())
                    rd.missing << QStringLiteral("%1: element \"output\"").arg(where);
                else
                    po.output = rd.attr(outp, QStringLiteral("message"), where + QStringLiteral(" output"));
                d.port_operations.append(po);
            }
        } else if (c.name == QLatin1String("binding")) {
            read_binding(c, d, rd);
        } else if (c.name == QLatin1String("service")) {
            // No service field is required, and only the first port child is read.
            d.service_name = c.attr(QStringLiteral("name"));
            const XmlNode &port = c.child(QStringLiteral("port"));
            d.port_name = port.attr(QStringLiteral("name"));
            d.port_binding = port.attr(QStringLiteral("binding"));
            if (const XmlNode *addr = port.find(QStringLiteral("address")))
                d.service_address = addr->attr(QStringLiteral("location"));
        }
    }
    // Empty operation lists count as gaps rather than errors, so ok stays true and the caller
    // decides what to do with them.
    if (d.port_operations.isEmpty())
        out.missing << QStringLiteral("portType: no operations");
    if (d.binding_operations.isEmpty())
        out.missing << QStringLiteral("binding: no operations");
    out.ok = true;
    return out;
}

bool select_operation(const ServiceDescription &d, int index, CurrentOperation &out)
{
    // Reset first, so a failure never leaves the previous operation's messages or binding in out.
    out = CurrentOperation();
    out.name = operation_name(index);
    if (out.name.isEmpty())
        return false;
    bool port = false, in_msg = false, out_msg = false, bind = false;
    for (const PortOperation &po : d.port_operations)
        if (po.name == out.name) {
            out.input_message = po.input;
            out.output_message = po.output;
            port = true;
            break;
        }
    if (!port)
        return false;
    // Messages are named without a prefix while the port type refers to them qualified, so only
    // local parts are compared.
    const QString in_local = xmltree::local_name(out.input_message);
    const QString out_local = xmltree::local_name(out.output_message);
    // There is no break, so both messages are found in one pass; with duplicate names the later
    // one wins.
    for (const Message &m : d.messages) {
        if (m.name == in_local) {
            out.input_parts = m.parts;
            in_msg = true;
        }
        if (m.name == out_local) {
            out.output_parts = m.parts;
            out_msg = true;
        }
    }
    for (const BindingOperation &bo : d.binding_operations)
        if (bo.name == out.name) {
            out.binding = bo;
            bind = true;
            break;
        }
    // type_name ends up as the last complex type, in list order, whose name matches either
    // message. output_elements and output_array_type come only from a type matching the output
    // message.
    for (const ComplexType &t : d.complex_types) {
        if (t.name == in_local)
            out.type_name = t.name;
        if (t.name == out_local) {
            out.type_name = t.name;
            out.output_elements = t.elements;
            out.output_array_type = t.array_type;
        }
    }
    // A matching complex type is not required. On failure only the name is kept, so call can name
    // the operation it refused.
    if (in_local.isEmpty() || !(in_msg && out_msg && bind)) {
        const QString name = out.name;
        out = CurrentOperation();
        out.name = name;
        return false;
    }
    return true;
}

} // namespace webdb
