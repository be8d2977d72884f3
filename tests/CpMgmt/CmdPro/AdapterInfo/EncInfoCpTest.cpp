// The enclosure commands as runs of the tool on the simulated host: the
// enclosure list and identity lines of -EncInfo, the status decoded from the
// enclosure-services pages in the full and short forms, enclosures of two
// makers, and configuration pages whose headers point past what they hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CpMgmt/CmdPro/CommandRunSupport.h"
#include "CpMgmt/CmdPro/AdapterInfo/EncInfoCp.h"
#include "ctrl/CbxOpcodes.h"
#include "tests/CpMgmt/CmdPro/InProcessToolRun.h"

namespace {

// The status lines, built from the labels the commands print.
std::string count(const char* label, int n) { return label + std::to_string(n) + " \n\n"; }
// An item line ends in a blank and one line end, while a count line ends in a blank and two. The
// exact comparisons below depend on both.
std::string item(const char* label, int k) { return label + std::to_string(k) + " \n"; }

// Builds the expected status text by appending, so the order of the calls is the order of the
// printed sections. The methods return the object itself, which lets a test chain them on a
// temporary and take its text within the same expression.
struct Expect {
    std::string text;

    Expect& add(const std::string& s) {
        text += s;
        return *this;
    }
    // The count line comes from the size of the list and the numbering from the position in it. An
    // entry brings its own label, status and closing blank line; two times kSupplyOk gives a count
    // of 2 and the supplies 0 and 1.
    Expect& supplies(const std::vector<std::string>& states) {
        add(count("Number of Power Supplies     : ", static_cast<int>(states.size())));
        for (size_t k = 0; k < states.size(); ++k)
            add(item("Power Supply                 : ", static_cast<int>(k)) + states[k]);
        return *this;
    }
    Expect& fans(const std::vector<std::string>& states) {
        add(count("Number of Fans               : ", static_cast<int>(states.size())));
        for (size_t k = 0; k < states.size(); ++k)
            add(item("Fan                          : ", static_cast<int>(k)) + states[k]);
        return *this;
    }
    // Unlike the supplies and fans, an entry holds the degrees and the bare status word with its
    // line end. The label is added here, and so is the blank line that closes the sensor.
    Expect& temperatures(const std::vector<std::pair<int, std::string>>& sensors) {
        add(count("Number of Temperature Sensors : ", static_cast<int>(sensors.size())));
        for (size_t k = 0; k < sensors.size(); ++k)
            add(item("Temp Sensor                  : ", static_cast<int>(k)) +
                "Temperature                  : " + std::to_string(sensors[k].first) + " \n" +
                "Temperature Sensor Status    : " + sensors[k].second + "\n");
        return *this;
    }
};

const std::string kSupplyOk = "Power Supply Status          : OK\n\n";
const std::string kFanOk = "Fan Status                   : OK\n\n";

// The states list must hold at least n entries, since it is indexed without a check. slots(0, {})
// is fine: the loop does not run and only the count line remains.
std::string slots(int n, const std::vector<std::string>& states) {
    std::string s = count("Number of Slots              : ", n);
    for (int k = 0; k < n; ++k)
        s +=
            item("Slot                         : ", k) + "Slot Status                  : " + states[k] + "\n";
    return s;
}

// Only the short form lists alarms and modules; the full form gives just their number among the
// enclosure's count lines.
std::string alarmsAndModules() {
    return count("Number of Alarms             : ", 1) + item("Alarm                        : ", 0) +
           "Alarm Status                 : OK\n\n" + count("Number of SIM Modules        : ", 1) +
           item("SIM Module                   : ", 0) + "SIM                          :Report set\n" +
           "SIM Module Status            :OK\n\n";
}

// The status is passed with its line end and a further one is added, so the section closes with a
// blank line.
std::string chassis(const std::string& status = "OK\n") {
    return count("Number of Chassis             : ", 1) + item("Chassis                      : ", 0) +
           "Chassis Status               : " + status + "\n";
}

// The value is text in millivolts, so the 5 V sensor is passed as 5000. These labels have no blank
// after the colon, unlike those of the other elements.
std::string voltage(int k, const std::string& value) {
    return "Voltage Sensor                    :" + std::to_string(k) +
           "\nVoltage Sensor Status             :OK\nVoltage Value                     :" + value +
           " milli volts\n\n";
}

// The default host's enclosure: 8 slots holding 8 drives, two power
// supplies, three fans at speed code 3, sensors at 24 and 31 degrees, one
// alarm, one module, voltage sensors at 5 V and 12 V.
std::string defaultStatusEx() {
    // The full form starts with the voltage sensors and ends with the chassis. Slots, alarms and
    // modules have no section here, which is why this text cannot be reused for -EncStatus.
    return "Number of Voltage Sensors         :2\n\n" + voltage(0, "5000") + voltage(1, "12000") +
           Expect{}
               .supplies({kSupplyOk, kSupplyOk})
               .fans({kFanOk, kFanOk, kFanOk})
               .temperatures({{24, "OK\n"}, {31, "OK\n"}})
               .text +
           chassis();
}

// The count lines come in as finished text because they sit between the device id and the status.
// The type is fixed as SES, so a test of another type has to look for its single line instead.
std::string enclosureLines(int i, int id, const std::string& countLines, const char* status,
                           const char* position, const char* connector) {
    char text[1024];
    std::snprintf(text, sizeof text,
                  "    Enclosure %d:\n    Device ID                     : %d\n%s"
                  "    Status                        : %s\n    Position                      : %s\n"
                  "    Connector Name                : %s\n    Enclosure type                : SES\n",
                  i, id, countLines.c_str(), status, position, connector);
    return text;
}

// One alarm and one module are fixed, as no test changes them. The number of drives is separate
// from the number of slots: an enclosure can have 8 slots and hold no drive.
std::string counts(int slots, int supplies, int fans, int sensors, int drives) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "    Number of Slots               : %d\n    Number of Power Supplies      : %d\n"
                  "    Number of Fans                : %d\n    Number of Temperature Sensors : %d\n"
                  "    Number of Alarms              : 1\n    Number of SIM Modules         : 1\n"
                  "    Number of Physical Drives     : %d\n",
                  slots, supplies, fans, sensors, drives);
    return text;
}
const std::string kDefaultCounts = counts(8, 2, 3, 2, 8);

// The three lines after the part number end in a blank after N/A and the part number line does
// not. The report is compared exactly, so the blanks count.
const std::string kNoIdentity =
    "    FRU Part Number               : N/A\n    Enclosure Serial Number       : N/A \n"
    "    ESM Serial Number             : N/A \n    Enclosure Zoning Mode         : N/A \n";
const std::string kNoPartner = "    Partner Device Id             : Unavailable\n\n";

// The fields must be passed at their full width: 8 characters for the vendor, 16 for the product,
// 4 for the revision and 20 for the vendor specific part. The serial VXE10252 has 8 characters and
// is therefore filled up with 12 blanks.
std::string inquiryLines(const std::string& vendor, const std::string& product, const std::string& revision,
                         const std::string& specific) {
    return "    Inquiry data                  :\n        Vendor Identification     : " + vendor +
           "\n        Product Identification    : " + product +
           "\n        Product Revision Level    : " + revision +
           "\n        Vendor Specific           : " + specific + "\n\n";
}

const std::string kDefaultInquiry =
    inquiryLines("VXSIM   ", "Backplane 8     ", "0100", "VXE10252" + std::string(12, ' '));

class EncInfoRun : public vxtest::InProcessToolRunTest {
protected:
    // Gives a reference into the installed model, so fetch it after installPreset and not before.
    // An index past the list throws instead of reading beyond it.
    sim::EnclosureModel& enclosure(size_t i = 0) { return model().enclosures.at(i); }
};

TEST_F(EncInfoRun, DefaultEnclosureInFullAndShortForms) {
    installPreset("default");
    auto info = run({"-EncInfo", "-a0"});
    EXPECT_EQ(info.out, clearLine() + "    Number of enclosures on adapter 0 -- 1\n\n" +
                            enclosureLines(0, 252, kDefaultCounts, "Normal", "1", "Port 0 - 3") +
                            kNoIdentity + kNoPartner + kDefaultInquiry + defaultStatusEx() + exitLine(0));

    // The command word is written in lower case here and as -EncStatus further down; both must
    // reach the same command.
    auto status = run({"-encstatus", "-aALL"});
    EXPECT_EQ(status.out, clearLine() + "Enclosure 0 \n\n" + slots(8, std::vector<std::string>(8, "OK\n")) +
                              Expect{}
                                  .supplies({kSupplyOk, kSupplyOk})
                                  .fans({kFanOk, kFanOk, kFanOk})
                                  .temperatures({{24, "OK\n"}, {31, "OK\n"}})
                                  .text +
                              alarmsAndModules() + exitLine(0));
}

// The enclosure type the controller's list gives names the enclosure's
// kind; a code without a name shows as unknown.
TEST_F(EncInfoRun, EnclosureTypeNames) {
    const struct {
        sim::EnclosureType type;
        const char* line;
    } cases[] = {
        {sim::EnclosureType::Safte, "    Enclosure type                : SAFTE\n"},
        {sim::EnclosureType::Sgpio, "    Enclosure type                : SGPIO\n"},
        {sim::EnclosureType::Unknown, "    Enclosure type                : Unknown\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        // The preset is installed again in each pass, so a type set in the pass before does not
        // carry over.
        installPreset("default");
        enclosure().type = static_cast<uint8_t>(k.type);
        auto info = run({"-EncInfo", "-a0"});
        // Only the type line differs from the default report, so finding that one line is enough.
        EXPECT_NE(info.out.find(k.line), std::string::npos) << info.out;
    }
}

// A maker whose enclosures report their identity in vendor pages, partner
// ids, and both slot headers; a power supply that lost its DC output puts
// the enclosure at fault.
TEST_F(EncInfoRun, EnclosureOfAMakerWithIdentityPagesAndBothSlotHeaders) {
    // The values differ from one another so that a swapped field shows up. What the model calls
    // esmSerial is expected on the FRU Part Number line and what it calls zoning on the ESM Serial
    // Number line; the text F1A appears nowhere in the expected report.
    installPreset("default", [](sim::ControllerModel& c) {
        c.adapterOpsBit24 = true;
        sim::EnclosureModel& e = c.enclosures[0];
        e.vendor = "HLN";
        e.product = "KTV7031";
        e.serial = "SN123456";
        e.fru = "F1A";
        e.esmSerial = "FRU00042";
        e.zoning = "ESM007";
        e.zoningMode = "ZM01";
        e.partner = 253;
        e.slotElements = static_cast<uint8_t>(sim::SesSlotElements::Both);
        // Status code 1 prints as OK and code 2 as Critical, so the second supply alone turns the
        // enclosure's own status from Normal to Fault.
        e.powerSupplies = {1, 2};
        e.fanSpeed = 4;
        e.temperatures = {25};
        e.voltages = {5000};
        e.position = 2;
    });
    auto info = run({"-EncInfo", "-a0"});
    // Speed code 4 adds a speed line before the status of the fan. The default host runs its fans
    // at code 3, which prints none, so kFanOk is enough there.
    const std::string medium = "Fan Speed              :Medium Speed\n" + kFanOk;
    // The message about both slot headers ends without a line break, so the voltage sensor count
    // follows it on the same line. In the full form it comes after the inquiry data, directly
    // before the status.
    EXPECT_EQ(
        info.out,
        clearLine() + "    Number of enclosures on adapter 0 -- 1\n\n" +
            enclosureLines(0, 252, counts(8, 2, 3, 1, 8), "Fault", "2", "Port 0 - 3") +
            "    FRU Part Number               : FRU00042\n    Enclosure Serial Number       : SN123456\n"
            "    ESM Serial Number             : ESM007\n    Enclosure Zoning Mode         : ZM01\n" +
            "    Partner Device Id             : 253\n\n" +
            inquiryLines("HLN     ", "KTV7031         ", "0100", "SN123456" + std::string(12, ' ')) +
            "GetEnclStatusExFunc: Both Array Device and Device Elements were found!! One will override the "
            "other depending upon occurrence in config struct" +
            "Number of Voltage Sensors         :1\n\n" + voltage(0, "5000") +
            Expect{}
                .supplies({kSupplyOk,
                           "Power Supply           : DC Failed \nPower Supply Status          : "
                           "Critical\n\n"})
                .fans({medium, medium, medium})
                .temperatures({{25, "OK\n"}})
                .text +
            chassis() + exitLine(0));

    // The short form counts the slots of the header that comes last and
    // shows the device slot elements.
    model().drives[3].state = static_cast<uint8_t>(sim::DriveState::Failed);
    // The model is changed between the two runs and not installed again, so this run sees the same
    // enclosure with drive 3 failed. That drive must show as Critical in slot 3.
    auto status = run({"-EncStatus", "-a0"});
    std::vector<std::string> states(8, "OK\n");
    states[3] = "Critical\n";
    // Only the start of the output is compared, up to the last slot. In the short form the message
    // comes before the enclosure's heading.
    EXPECT_EQ(
        status.out.rfind(clearLine() +
                             "GetEnclStatusFunc: Both Array Device and Device Elements were found!! One will "
                             "override the other depending upon occurrence in config struct" +
                             "Enclosure 0 \n\n" + slots(8, states),
                         0),
        0u)
        << status.out;
}

// Another maker: no identity pages, slots only as array device slots.
TEST_F(EncInfoRun, EnclosureOfAMakerWithArraySlotsOnly) {
    installPreset("default", [](sim::ControllerModel& c) {
        c.enclosures[0].slotElements = static_cast<uint8_t>(sim::SesSlotElements::Array);
        c.drives[5].state = static_cast<uint8_t>(sim::DriveState::Failed);
    });
    auto status = run({"-EncStatus", "-a0"});
    std::vector<std::string> states(8, "OK\n");
    states[5] = "Critical\n";
    // The heading has to follow the cleared line directly, which also shows that the message about
    // both slot headers is absent when just one kind is there.
    EXPECT_EQ(status.out.rfind(clearLine() + "Enclosure 0 \n\n" + slots(8, states), 0), 0u) << status.out;
}

// The list index numbers -EncInfo's blocks; -EncStatus numbers only the
// enclosures it shows. An enclosure without a connector has no status.
TEST_F(EncInfoRun, EnclosuresWithoutAConnectorGetNoStatus) {
    // Both extra enclosures are copied from the first before anything is appended, so growth of
    // the list cannot disturb them. Connector 255 stands for no connector, and the serials differ
    // so that the inquiry lines tell the enclosures apart.
    installPreset("default", [](sim::ControllerModel& c) {
        sim::EnclosureModel second = c.enclosures[0];
        second.id = 253;
        second.connector0 = 255;
        second.serial = "VXE10253";
        sim::EnclosureModel third = c.enclosures[0];
        third.id = 254;
        third.serial = "VXE10254";
        c.enclosures.push_back(second);
        c.enclosures.push_back(third);
    });
    auto info = run({"-EncInfo", "-a0"});
    // The eight drives belong to enclosure 252, so the two copies count no drives although they
    // report the same 8 slots.
    const std::string noDrives = counts(8, 2, 3, 2, 0);
    // The block of enclosure 253 ends after its inquiry data, and the next one starts without any
    // status between them. Enclosure 254 has a connector and gets its status again.
    EXPECT_EQ(info.out,
              clearLine() + "    Number of enclosures on adapter 0 -- 3\n\n" +
                  enclosureLines(0, 252, kDefaultCounts, "Normal", "1", "Port 0 - 3") + kNoIdentity +
                  kNoPartner + kDefaultInquiry + defaultStatusEx() +
                  enclosureLines(1, 253, noDrives, "Normal", "1", "Unavailable") + kNoIdentity + kNoPartner +
                  inquiryLines("VXSIM   ", "Backplane 8     ", "0100", "VXE10253" + std::string(12, ' ')) +
                  enclosureLines(2, 254, noDrives, "Normal", "1", "Port 0 - 3") + kNoIdentity + kNoPartner +
                  inquiryLines("VXSIM   ", "Backplane 8     ", "0100", "VXE10254" + std::string(12, ' ')) +
                  defaultStatusEx() + exitLine(0));

    // Two of the three enclosures have a connector. They are numbered 0 and 1, so enclosure 254,
    // third in the list, prints as Enclosure 1 and no Enclosure 2 may appear.
    auto status = run({"-EncStatus", "-a0"});
    EXPECT_NE(status.out.find("Enclosure 0 \n\n"), std::string::npos);
    EXPECT_NE(status.out.find("Enclosure 1 \n\n"), std::string::npos);
    EXPECT_EQ(status.out.find("Enclosure 2 \n\n"), std::string::npos);

    // Without connector names the position becomes Unavailable too, although the model still holds
    // one.
    model().connectorNamesSupported = false;
    info = run({"-EncInfo", "-a0"});
    EXPECT_NE(info.out.find("    Position                      : Unavailable\n"
                            "    Connector Name                : Unavailable\n"),
              std::string::npos);
}

TEST_F(EncInfoRun, EmptyListAndFailedReads) {
    installPreset("default", [](sim::ControllerModel& c) { c.enclosures.clear(); });
    // An empty list is not a failure: -EncInfo prints a count of 0, -EncStatus prints nothing, and
    // both exit with 0.
    EXPECT_EQ(run({"-EncInfo", "-a0"}).out,
              clearLine() + "    Number of enclosures on adapter 0 -- 0\n\n" + exitLine(0));
    EXPECT_EQ(run({"-EncStatus", "-a0"}).out, clearLine() + exitLine(0));

    installPreset("default");
    failOnce(kDcmdEnclGetList, 0x03);
    auto list = run({"-EncInfo", "-a0"});
    // A failed list read exits with 1 and not with the status 3 it was given, unlike the failed
    // inquiry read below, whose status becomes the exit code.
    EXPECT_EQ(list.out, clearLine() + "Failed to get Enclosure List...\n" + exitLine(1));

    // The enclosure's drive information, read after its identity lines.
    sim::Fault f;
    // The fault is bound to device 252, the enclosure itself, so reads of the same opcode for the
    // drives in it are left alone. It stays active for the whole run and does not end after one
    // hit.
    f.kind = sim::FaultKind::FirmwareStatus;
    f.opcode = kDcmdPdGetInfo;
    f.status = 0x0C;
    f.target = sim::FaultTarget::Drive;
    f.targetId = 252;
    f.remaining = sim::Fault::kAlways;
    host().addFault(f);
    auto pd = run({"-EncInfo", "-a0"});
    // The identity lines are printed before the read that fails, so they stay in the output and
    // the error takes the place of the inquiry data.
    EXPECT_NE(pd.out.find(kNoPartner + "Adapter 0: Failed to get Inquiry data of the Enclosure\n\n"),
              std::string::npos)
        << pd.out;
    EXPECT_EQ(pd.exitCode, 0x0Cu);
}

TEST_F(EncInfoRun, ConfigurationPagesThatPointPastThemselves) {
    // Too many headers: the walk stops at the end of the page and the status
    // reads as from a sound page.
    installPreset("default", [](sim::ControllerModel& c) {
        c.enclosures[0].configPage = static_cast<uint8_t>(sim::SesConfigPage::HeadersPastPage);
    });
    auto headers = run({"-EncInfo", "-a0"});
    // Only the tail of the report is compared: the length of the expected status and exit line is
    // counted back from the end. Output shorter than that would wrap the start position, and
    // substr would throw.
    EXPECT_EQ(headers.out.substr(headers.out.size() - defaultStatusEx().size() - exitLine(0).size()),
              defaultStatusEx() + exitLine(0));

    // A descriptor longer than the page: no header lies inside it.
    installPreset("default", [](sim::ControllerModel& c) {
        c.enclosures[0].configPage = static_cast<uint8_t>(sim::SesConfigPage::DescriptorPastPage);
    });
    auto descriptor = run({"-EncStatus", "-a0"});
    // With no usable header the counts all drop to 0, and the command still ends with 0 because
    // the page itself was read.
    EXPECT_EQ(descriptor.out, clearLine() + "Enclosure 0 \n\n" + slots(0, {}) +
                                  Expect{}.supplies({}).fans({}).temperatures({}).text +
                                  count("Number of Alarms             : ", 0) +
                                  count("Number of SIM Modules        : ", 0) + exitLine(0));

    // 255 elements the status page does not hold before the power supplies:
    // every element behind them lies past the page and stays unread.
    installPreset("default", [](sim::ControllerModel& c) {
        c.enclosures[0].configPage = static_cast<uint8_t>(sim::SesConfigPage::ElementsPastPage);
    });
    auto elements = run({"-EncStatus", "-a0"});
    const std::string unread = "Power Supply Status          : Unsupported\n\n";
    const std::string fanUnread = "Fan Status                   : Unsupported\n\n";
    // The slots come before the 255 extra elements and still read OK. The elements behind them
    // keep zero bytes: status 0 prints as Unsupported, and a raw temperature of 0 less the offset
    // of 20 gives -20.
    EXPECT_EQ(elements.out,
              clearLine() + "Enclosure 0 \n\n" + slots(8, std::vector<std::string>(8, "OK\n")) +
                  Expect{}
                      .supplies({unread, unread})
                      .fans({fanUnread, fanUnread, fanUnread})
                      .temperatures({{-20, "Unsupported\n"}, {-20, "Unsupported\n"}})
                      .text +
                  count("Number of Alarms             : ", 1) + item("Alarm                        : ", 0) +
                  "Alarm Status                 : Unsupported\n\n" +
                  count("Number of SIM Modules        : ", 1) + item("SIM Module                   : ", 0) +
                  "SIM Module Status            :Unsupported\n\n" + exitLine(0));
}

// More elements than the table holds: counted, not read.
TEST_F(EncInfoRun, TablesHoldTheirRoomAndNoMore) {
    // Short form: 8 slots, 2 supplies, 3 fans, 1 alarm, 1 module and the
    // temperature sensors; full form: also the chassis and 2 voltage sensors.
    struct Case {
        const char* command;
        size_t sensors;
        bool read;
    } const cases[] = {
        {"-EncStatus", 124 - 15, true},
        {"-EncStatus", 124 - 15 + 1, false},
        {"-EncInfo", 239 - 18, true},
        {"-EncInfo", 239 - 18 + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.sensors));
        // All sensors get 30 degrees, so a single search tells whether they were read.
        installPreset("default",
                      [&](sim::ControllerModel& m) { m.enclosures[0].temperatures.assign(c.sensors, 30); });
        auto r = run({c.command, "-a0"});
        // Too many elements are no failure of the command. The exit code stays 0, and only the
        // values are missing.
        EXPECT_EQ(r.exitCode, 0u);
        // One element too many leaves all the sensors unread, not just the last: no 30 may appear,
        // and -20, the value of a zero byte, must.
        EXPECT_EQ(r.out.find("Temperature                  : 30 \n") != std::string::npos, c.read) << r.out;
        EXPECT_EQ(r.out.find("Temperature                  : -20 \n") != std::string::npos, !c.read);
    }
}

// The status values of one element as both forms print them.
TEST(EncInfoCpStatus, ElementValuesAsPrinted) {
    // The capture lives as long as the lambda's body, so the text has to be taken and returned
    // before the console goes back.
    auto printed = [](const EnclStatusEx& table) {
        vxtest::ConsoleCapture console;
        EncInfoCp::printEnclStatusEx(table);
        return console.text();
    };
    auto* table = new EnclStatusEx{};
    table->count[ses::kVoltageSensor] = 2;
    table->count[ses::kTemperatureSensor] = 2;
    SesElement* sensors = table->elementsOf(ses::kTemperatureSensor);
    // The third byte holds the temperature with an offset of 20, so 10 prints as -10.
    sensors[0] = {{0x01, 0, 10, 0}, 1};
    // Status 5 is Not Installed, and then the printed temperature is 0; the offset is not applied,
    // or the line would read -20.
    sensors[1] = {{0x05, 0, 0, 0}, 5};
    SesElement* volts = table->elementsOf(ses::kVoltageSensor);
    // The last two bytes are a signed number, high byte first, in steps of 10 millivolts: FF F6 is
    // -10 and prints as -100. The second byte, 0A, sets both over flags, and status 15 has no name
    // of its own.
    volts[0] = {{0x0F, 0x0A, 0xFF, 0xF6}, 15};
    // 00 05 is 5 and prints as 50 millivolts. The second byte, 05, sets the two under flags, which
    // print although the status is OK.
    volts[1] = {{0x01, 0x05, 0x00, 0x05}, 1};
    const std::string out = printed(*table);
    EXPECT_NE(out.find("Voltage Sensor                    :0\n"
                       "Voltage Sensor                :Crit Over\nvoltage Sensor                :Warn Over\n"
                       "Voltage Sensor Status             :INVALID STATUS VALUE\n"
                       "Voltage Value                     :-100 milli volts\n\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Voltage Sensor                    :1\nVoltage Sensor                :Crit Under\n"
                       "Voltage Sensor                :Warn Under\nVoltage Sensor Status             :OK\n"
                       "Voltage Value                     :50 milli volts\n\n"),
              std::string::npos);
    EXPECT_NE(out.find("Temperature                  : -10 \nTemperature Sensor Status    : OK\n"),
              std::string::npos);
    EXPECT_NE(out.find("Temperature                  : 0 \nTemperature Sensor Status    : Not Installed\n"),
              std::string::npos);
    delete table;

    // Speed codes other than 1, 4 and 7 print no speed line.
    for (uint8_t speed = 0; speed < 8; ++speed) {
        SCOPED_TRACE(int(speed));
        auto* fans = new EnclStatusEx{};
        fans->count[ses::kCooling] = 1;
        fans->elementsOf(ses::kCooling)[0] = {{0x01, 0, 0, speed}, 1};
        const bool shown = speed == 1 || speed == 4 || speed == 7;
        EXPECT_EQ(printed(*fans).find("Fan Speed") != std::string::npos, shown);
        delete fans;
    }
}

// The diagnostic lines the status decoding writes straight to standard
// output, in order with the report.
class EncInfoProcessRun : public vxtest::CommandRun {};

// Here s is a local copy of the host's state, so the changed page code has to be saved before the
// tool starts, or the run would see the unchanged enclosure.
TEST_F(EncInfoProcessRun, AConfigurationPageOfAnotherCodeLocatesNothing) {
    sim::HostState s = preset("default");
    s.controllers[0].enclosures[0].configPage = static_cast<uint8_t>(sim::SesConfigPage::WrongPageCode);
    save(s);
    auto r = tool({"-EncInfo", "-a0"});
    const std::string zero = "Power Supply Status          : Unsupported\n\n";
    const std::string fan = "Fan Status                   : Unsupported\n\n";
    const std::string volt =
        "Voltage Sensor Status             :Unsupported\nVoltage Value                     :0 milli volts\n\n";
    // The counts are still right, 2 supplies and 3 fans, while the elements are not found and read
    // as zero. The expected diagnostic lines name element 0 of a kind only, so three fans give one
    // line, and all of them come before the first status line.
    EXPECT_EQ(r.out, vxtest::kClearLine + "    Number of enclosures on adapter 0 -- 1\n\n" +
                         enclosureLines(0, 252, kDefaultCounts, "Normal", "1", "Port 0 - 3") + kNoIdentity +
                         kNoPartner + kDefaultInquiry +
                         "FillEnclStatus: SESEnclGetElemOffset returned 0 for PowerSupply 0!!!\n"
                         "FillEnclStatus: SESEnclGetElemOffset returned 0 for Cooling fans 0!!!\n"
                         "FillEnclStatus: SESEnclGetElemOffset returned 0 for temp sensor 0!!!\n"
                         "FillEnclStatus: SESEnclGetElemOffset returned 0 for SES Ctrl Electronics 0!!!\n"
                         "Number of Voltage Sensors         :2\n\n" +
                         "Voltage Sensor                    :0\n" + volt +
                         "Voltage Sensor                    :1\n" + volt +
                         Expect{}
                             .supplies({zero, zero})
                             .fans({fan, fan, fan})
                             .temperatures({{-20, "Unsupported\n"}, {-20, "Unsupported\n"}})
                             .text +
                         chassis("Unsupported\n") + vxtest::exitLine(0));
}

}  // namespace
