/*
 * Builds the WSDL service description and the fixed result payloads that the SOAP server in
 * main.cpp answers with. The operations() table drives the description: service_description walks
 * it and, for each operation not named by drop, emits a request and response message pair, a
 * portType operation and an rpc/encoded binding. canned_result maps an operation name to the inner
 * XML of its return element. The table and the hash are function-local statics built on first use,
 * so no call order is needed, but they are kept apart, so an operation added to one needs an entry
 * in the other.
 */
#include "canned.h"

#include <QHash>

namespace stub {

// Every caller gets a reference to the same table. Its order sets the order of messages, portType
// operations and bindings in the description.
const QList<OperationDef> &operations()
{
    // C++ guarantees this initialization runs once, even across threads. getUserData has no
    // parameters, so its input message holds only the authInfo part.
    static const QList<OperationDef> ops = {
        {"getUserData", {}, "tns:UserInfo"},
        {"getTrsType", {{"id", "xsd:int"}}, "tns:TrsTypes"},
        {"getTrsFlavor", {{"id", "xsd:int"}}, "tns:TrsFlavors"},
        {"getTrsVoice", {{"id", "xsd:int"}}, "tns:TrsVoices"},
        {"getMode", {{"mode", "xsd:int"}}, "tns:Modes"},
        {"getTag", {{"id", "xsd:int"}}, "tns:Tags"},
        {"getCountryInfo", {{"coid", "xsd:int"}}, "tns:StateList"},
        {"getStateInfo", {{"stid", "xsd:int"}}, "tns:StateInfo"},
        {"getCountyInfo", {{"ctid", "xsd:int"}}, "tns:CountyInfo"},
        {"getAgencyInfo", {{"aid", "xsd:int"}}, "tns:AgencyInfo"},
        {"getSubcatFreqs", {{"scid", "xsd:int"}}, "tns:Freqs"},
        {"getZipcodeInfo", {{"zipcode", "xsd:int"}}, "tns:ZipInfo"},
        {"getTrsDetails", {{"sid", "xsd:int"}}, "tns:TrsDetails"},
        {"getTrsSites", {{"sid", "xsd:int"}}, "tns:TrsSites"},
        {"getTrsTalkgroupCats", {{"sid", "xsd:int"}}, "tns:TalkgroupCats"},
        {"getTrsTalkgroups",
         {{"sid", "xsd:int"}, {"tgCid", "xsd:int"}, {"tgTag", "xsd:int"}, {"tgDec", "xsd:int"}},
         "tns:Talkgroups"},
    };
    return ops;
}

// drop is compared exactly and case-sensitively with each operation name. An empty drop, or a name
// not in the table, leaves every operation in.
QByteArray service_description(const QString &drop)
{
    // Holding the namespace as a QByteArray makes each literal + ns below a QByteArray
    // concatenation; adding two raw char pointers would not compile.
    const QByteArray ns = kNamespace;
    // Each operation adds to all four sections, but WSDL places every message before the portType
    // and the portType before the binding, so the sections are collected separately and joined at
    // the end.
    QByteArray types, messages, ports, bindings;
    // The authInfo type's four string fields are the credentials that every input message carries
    // as its last part. TrsTypes is declared as a SOAP-encoded array of tns:TrsType.
    types += "<xsd:complexType name=\"authInfo\"><xsd:all>"
             "<xsd:element name=\"username\" type=\"xsd:string\"/><xsd:element name=\"password\" type=\"xsd:string\"/>"
             "<xsd:element name=\"appKey\" type=\"xsd:string\"/><xsd:element name=\"version\" type=\"xsd:string\"/>"
             "</xsd:all></xsd:complexType>\n"
             "<xsd:complexType name=\"UserInfo\"><xsd:all><xsd:element name=\"username\" type=\"xsd:string\"/>"
             "<xsd:element name=\"subExpireDate\" type=\"xsd:string\"/></xsd:all></xsd:complexType>\n"
             "<xsd:complexType name=\"TrsTypes\"><xsd:complexContent><xsd:restriction base=\"SOAP-ENC:Array\">"
             "<xsd:attribute ref=\"SOAP-ENC:arrayType\" wsdl:arrayType=\"tns:TrsType[]\"/></xsd:restriction>"
             "</xsd:complexContent></xsd:complexType>\n";
    // Each operation adds one entry to messages, ports and bindings together, so skipping one
    // removes it everywhere and the sections stay consistent with each other.
    for (const OperationDef &op : operations()) {
        const QByteArray name = op.name;
        // The Latin-1 conversion lets the byte-array name be compared with the QString from the
        // command line.
        if (QString::fromLatin1(name) == drop)
            continue;
        messages += "<message name=\"" + name + "\">";
        // Parameters keep their table order before authInfo. For example, getTrsTalkgroups gets
        // the parts sid, tgCid, tgTag, tgDec and then authInfo.
        for (const auto &p : op.params)
            messages += QByteArray("<part name=\"") + p.first + "\" type=\"" + p.second + "\"/>";
        messages += "<part name=\"authInfo\" type=\"tns:authInfo\"/></message>\n";
        // The response message is named by appending "Response" and holds one part named return,
        // typed by result_type. For example, getMode gives getModeResponse, whose return part is
        // tns:Modes.
        messages += "<message name=\"" + name + "Response\"><part name=\"return\" type=\"" + op.result_type +
                    "\"/></message>\n";
        // The tns-prefixed input and output names must match the message names emitted just above,
        // or the port operation would point at messages that do not exist.
        ports += "<operation name=\"" + name + "\"><documentation>" + name +
                 " of the stand-in</documentation><input message=\"tns:" + name + "\"/><output message=\"tns:" +
                 name + "Response\"/></operation>\n";
        // The same body description serves both input and output: rpc/encoded in the stub
        // namespace with the SOAP encoding style.
        const QByteArray body = "<soap:body use=\"encoded\" namespace=\"" + ns +
                                "\" encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"/>";
        // soapAction is the namespace, "#" and the operation name; for getTag that is
        // urn:webdb-stub#getTag.
        bindings += "<operation name=\"" + name + "\"><soap:operation soapAction=\"" + ns + "#" + name +
                    "\" style=\"rpc\"/><input>" + body + "</input><output>" + body + "</output></operation>\n";
    }
    // The parts are joined in the WSDL 1.1 order: types, messages, portType, binding, service. tns
    // and targetNamespace are both set to ns, so every tns: reference resolves to the types and
    // messages built above. The service address is fixed to the loopback host with no port.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<definitions xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:tns=\"" + ns + "\" "
           "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
           "xmlns=\"http://schemas.xmlsoap.org/wsdl/\" targetNamespace=\"" + ns + "\">\n"
           "<types><xsd:schema targetNamespace=\"" + ns + "\">\n"
           "<xsd:import namespace=\"http://schemas.xmlsoap.org/soap/encoding/\"/>\n" +
           types + "</xsd:schema></types>\n" + messages +
           "<portType name=\"StubPortType\">\n" + ports + "</portType>\n"
           "<binding name=\"StubBinding\" type=\"tns:StubPortType\">"
           "<soap:binding style=\"rpc\" transport=\"http://schemas.xmlsoap.org/soap/http\"/>\n" + bindings +
           "</binding>\n"
           "<service name=\"StubService\"><port name=\"StubPort\" binding=\"tns:StubBinding\">"
           "<soap:address location=\"http://127.0.0.1/soap2/index.php\"/></port></service>\n"
           "</definitions>\n";
}

// The result is the inner content only; answer_soap wraps it in a return element and then in the
// SOAP envelope.
QByteArray canned_result(const QString &op)
{
    // Several entries include empty elements, xsi:nil elements, missing fields and text containing
    // commas, so a client sees these cases. The fragments use the xsi prefix without declaring it
    // and rely on the envelope that main.cpp wraps around them to declare it.
    static const QHash<QString, QByteArray> results = {
        {"getUserData", "<username>dummy</username><subExpireDate>12-31-2030</subExpireDate>"},
        {"getTrsType", "<item><sType>1</sType><sTypeDescr>Motorola Type II</sTypeDescr></item>"
                       "<item><sType>2</sType><sTypeDescr>EDACS</sTypeDescr></item>"},
        {"getTrsFlavor", "<item><sType>1</sType><sFlavor>3</sFlavor><sFlavorDescr>Smartnet</sFlavorDescr></item>"},
        {"getTrsVoice", "<item><sType>1</sType><sVoice>2</sVoice><sVoiceDescr>Analog and APCO-25</sVoiceDescr></item>"},
        {"getMode", "<item><mode>1</mode><modeName>FM</modeName></item>"
                    "<item><mode>99999</mode><modeName>Big</modeName></item>"
                    "<item><mode>x</mode><modeName>NFM</modeName></item>"},
        {"getTag", "<item><tagId>2</tagId><tagDescr>Law Dispatch</tagDescr></item>"},
        {"getCountryInfo", "<item><stid>6</stid><stateName>California</stateName><stateCode>CA</stateCode></item>"
                           "<item><stid>12</stid><stateName>Florida</stateName><stateCode>FL</stateCode></item>"
                           "<item/>"},
        {"getStateInfo", "<stid>6</stid><stateName>California</stateName><stateEntityType>County</stateEntityType>"
                         "<trsList xsi:nil=\"true\"/>"
                         "<agencyList><item><aid>50</aid><aName>CHP, Coastal</aName><aType>1</aType></item></agencyList>"
                         "<countyList><item><ctid>201</ctid><countyName>Los Angeles</countyName>"
                         "<countyHeader>LA</countyHeader></item>"
                         "<item><ctid>202</ctid><countyName>Orange, South</countyName><countyHeader/></item>"
                         "</countyList>"},
        {"getCountyInfo", "<ctid>201</ctid><countyName>Los Angeles, City</countyName><countyHeader>LA</countyHeader>"
                          "<stid>6</stid><lat>34.05</lat><lon>-118.25</lon><range>30</range>"
                          "<lastUpdated>2020-01-02</lastUpdated>"
                          "<cats><item><cid>7</cid><cName>Fire</cName><subcats><item><scid>71</scid>"
                          "<scName>Dispatch</scName></item><item><scid>72</scid><scName>Tac</scName></item>"
                          "</subcats></item></cats>"
                          "<trsList xsi:nil=\"true\"/>"
                          "<agencyList><item><aid>50</aid><aName>Sheriff</aName><aType>2</aType></item>"
                          "<item><aid>51</aid><aName>Parks</aName><aType>3</aType></item></agencyList>"},
        {"getAgencyInfo", "<aid>50</aid><agencyName>Sheriff, County</agencyName><agencyType>2</agencyType>"
                          "<ctid>201</ctid><stid>6</stid><lat>34.1</lat><lon>-118.3</lon><range>40</range>"
                          "<lastUpdated>2021-05-06</lastUpdated>"
                          "<cats><item><cid>9</cid><cName>Patrol</cName><subcats><item><scid>91</scid>"
                          "<scName>North, East</scName><lat>34.2</lat><lon>-118.4</lon><range>10</range></item>"
                          "</subcats></item><item><cid>10</cid><cName>Jail</cName><subcats xsi:nil=\"true\"/></item>"
                          "</cats>"},
        {"getSubcatFreqs", "<item><fid>1001</fid><out>154.4300</out><in></in><callsign>KAB123</callsign>"
                           "<descr>Dispatch, main</descr><alpha>FD,DISP</alpha><tone>100.0 PL</tone><mode>1</mode>"
                           "<class>B</class><tags><item><tagId>3</tagId></item></tags><sort>1</sort>"
                           "<lastUpdated>2019-03-04</lastUpdated></item>"
                           "<item><fid>1002</fid><out> 460.0250</out><in>465.025</in><descr>Tac</descr>"
                           "<tags xsi:nil=\"true\"/><sort>2</sort><lastUpdated>2019-03-05</lastUpdated></item>"},
        {"getZipcodeInfo", "<zipCode>90210</zipCode><lat>34.09</lat><lon>-118.41</lon><city>Beverly Hills</city>"
                           "<stid>6</stid><ctid>201</ctid>"},
        {"getTrsDetails", "<sName>County Trunk</sName><sType>1</sType><sFlavor>3</sFlavor><sVoice>2</sVoice>"
                          "<sCity>Springfield</sCity><sCounty><item><ctid>201</ctid></item><item><ctid>202</ctid>"
                          "</item></sCounty><sState><item><stid>6</stid></item></sState><sCountry>USA</sCountry>"
                          "<lat>34.5</lat><lon>-118.5</lon><range>25</range><lastUpdated>2022-07-08</lastUpdated>"
                          "<sysid><item><sysid>1A2B</sysid><ct>1</ct><wacn>BEE00</wacn></item></sysid>"
                          "<bandplan><item><base>851.0125</base><spacing>0.025</spacing><offset>380</offset></item>"
                          "<item><base>935.0125</base><spacing>0.0125</spacing></item></bandplan>"
                          "<fleetmap xsi:nil=\"true\"/>"},
        {"getTrsSites", "<item><siteId>1</siteId><sid>900</sid><siteNumber>11</siteNumber><siteDescr>Hilltop</siteDescr>"
                        "<siteLocation>Mt Lee</siteLocation><siteCtid>Null</siteCtid><siteCt>1</siteCt>"
                        "<lat>34.1</lat><lon>-118.3</lon><range>15</range>"
                        "<siteLicenses><item><license>WQA123</license></item></siteLicenses>"
                        "<siteFreqs><item><lcn>1</lcn><freq>851.0125</freq><use>d</use></item>"
                        "<item><lcn>2</lcn><freq>852.5000</freq><use></use></item></siteFreqs></item>"
                        "<item><siteId>2</siteId><sid>900</sid><siteNumber>12</siteNumber><siteDescr>Valley</siteDescr>"
                        "<siteCtid>201</siteCtid><siteLicenses xsi:nil=\"true\"/><siteFreqs xsi:nil=\"true\"/></item>"},
        {"getTrsTalkgroupCats", "<item><tgCid>31</tgCid><sid>900</sid><tgCname>Police</tgCname><tgSort>1</tgSort>"
                                "<tgSortBy>0</tgSortBy><lastUpdated>2022-01-01</lastUpdated></item>"
                                "<item><tgCid>32</tgCid><sid>900</sid><tgCname></tgCname><tgSort>2</tgSort></item>"},
        {"getTrsTalkgroups", "<item><tgId>1200</tgId><tgDec>1200</tgDec><tgSubfleet></tgSubfleet><tgLtr>false</tgLtr>"
                             "<tgDescr>Dispatch, North</tgDescr><tgAlpha>PD,N</tgAlpha><tgMode>A</tgMode>"
                             "<tags><item><tagId>2</tagId></item></tags><tgCid>31</tgCid><tgSort>1</tgSort>"
                             "<tgDate>2022-02-02</tgDate></item>"
                             "<item><tgId>1232</tgId><tgDec>1232</tgDec><tgDescr>Tac</tgDescr><tgAlpha>PD TAC</tgAlpha>"
                             "<tgMode>D</tgMode><tags xsi:nil=\"true\"/><tgCid>31</tgCid><tgSort>2</tgSort>"
                             "<tgDate>2022-02-03</tgDate></item>"},
    };
    // For a name missing from the hash, QHash::value returns an empty QByteArray, so the caller
    // would send an empty return element.
    return results.value(op);
}

} // namespace stub
