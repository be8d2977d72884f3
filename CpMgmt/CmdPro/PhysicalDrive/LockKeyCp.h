// Command processor of create, change and verify of the controller's security
// key. The typed key (on controllers of OEM id 2 the pass phrase in its
// place) is checked against the form rule before a create or change and sent
// to the controller; it is never printed, and every copy is wiped when the
// command ends.
#pragma once

#include <cstdint>

#include "CpMgmt/CpFrame.h"
#include "parsers/PhysicalDrive/CreateLockKeyParser.h"

class LockKeyCp : public FramedCp<LockKeyCp, LockKeyParsedObject> {
public:
    static constexpr CpStartup kStartup = {"LockKeyParsedObject *", AdapterFrom::Controller, CpNeeds::Adapter,
                                           true};

    uint32_t run(const CpContext& cp, LockKeyParsedObject& record);
};

namespace lockkey {

// On controllers of this OEM id the pass phrase takes the place of the key.
inline constexpr uint32_t kOemPassPhraseIsKey = 2;

// Whether `text` passes the form rule of keys and pass phrases: 8 to 32
// characters with at least one digit, lowercase and uppercase letter and one
// other printable or high character. Prints the rule naming `field` when not.
bool passesFormRule(const string& text, const char* field);

}  // namespace lockkey
