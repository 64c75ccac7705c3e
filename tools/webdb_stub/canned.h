#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// The stand-in's service description and its canned answers.
namespace stub {

inline const char *const kNamespace = "urn:webdb-stub";

struct OperationDef
{
    const char *name;
    QList<QPair<const char *, const char *>> params; // name, xsd type, before authInfo
    const char *result_type;                           // type of the "return" part
};

const QList<OperationDef> &operations();

// The description; `drop` names an operation left out of it.
QByteArray service_description(const QString &drop);

// The inner XML of the "return" element of an operation's answer.
QByteArray canned_result(const QString &op);

} // namespace stub
