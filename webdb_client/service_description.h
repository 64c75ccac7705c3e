#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The parsed service description of the web database (its WSDL): what the
// request engine needs to name each operation's method element, namespace and
// SOAPAction. Names are read by their local part, whatever prefix the
// description gives its elements.
namespace webdb {

struct NamedType
{
    QString name;
    QString type;
};

struct ComplexType
{
    QString name;
    QList<NamedType> elements;
    QString base;
    QString ref;
    QString array_type;
    bool is_array = false;
};

struct Message
{
    QString name;
    QList<NamedType> parts;
};

struct PortOperation
{
    QString name;
    QString documentation;
    QString input;  // message names as written, prefix included ("tns:getUserDataRequest")
    QString output;
};

struct SoapBody
{
    QString use;
    QString ns;
    QString encoding_style;
};

struct BindingOperation
{
    QString name;
    QString soap_action;
    QString style;
    SoapBody input;
    SoapBody output;
};

struct ServiceDescription
{
    QString target_namespace;
    QStringList namespace_decls; // the definitions element's xmlns declarations, as "name=value"
    QString schema_namespace;
    QStringList imports;
    QList<ComplexType> complex_types;
    QList<Message> messages;
    QString port_type_name;
    QList<PortOperation> port_operations;
    QString binding_name, binding_type, binding_style, binding_transport;
    QList<BindingOperation> binding_operations;
    QString service_name, port_name, port_binding, service_address;

    bool empty() const { return target_namespace.isEmpty() && port_operations.isEmpty() && binding_operations.isEmpty(); }
};

// The operation chosen for one request.
struct CurrentOperation
{
    QString name;
    QString input_message;  // qualified, as in the port type
    QString output_message;
    QString type_name;
    QString output_array_type;
    QList<NamedType> output_elements;
    QList<NamedType> input_parts;
    QList<NamedType> output_parts;
    BindingOperation binding;

    // The method element of the request and the element the response must start with.
    QString method_name() const;
    QString response_name() const;
};

struct DescriptionParse
{
    bool ok = false;          // the text was a service description
    QString error;            // why it was not (not XML, refused, no definitions)
    QStringList missing;      // items the description lacks, all of them
    ServiceDescription model;
};

// The operations the client knows, by their index in the table of 29.
QString operation_name(int index);
inline constexpr int kOperationCount = 29;

DescriptionParse parse_description(const QByteArray &text);

// Fills `out` for the operation of that index. False, with `out` holding only
// the name, when the description lacks the operation, its messages or its
// binding: nothing of an earlier operation is carried over.
bool select_operation(const ServiceDescription &d, int index, CurrentOperation &out);

} // namespace webdb
