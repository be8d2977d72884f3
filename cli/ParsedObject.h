// Parsed-command records: one command as the user gave it, for one adapter,
// carried from the parser to the command processor. Command families derive
// their own records from these bases.
#pragma once

#include <cstdint>

#include "core/ArrayList.h"
#include "core/VxAlloc.h"

class ParsedObject {
public:
    // Adapter numbers with a fixed meaning.
    static constexpr uint8_t kMaxAdapterNumber = 250;
    static constexpr uint8_t kAllAdapters = 252;
    static constexpr uint8_t kNoAdapter = 255;

    ParsedObject(uint16_t commandId, uint8_t adapterNumber);
    virtual ~ParsedObject();

    // A new record that shares nothing with this one; null when memory runs out.
    virtual ParsedObject* clone() = 0;

    uint16_t getCommandId() const { return commandId; }
    uint8_t getAdapterNumber() const { return adapterNumber; }
    void setAdapterNumber(uint8_t adapter) { adapterNumber = adapter; }

protected:
    uint16_t commandId;
    uint8_t adapterNumber;
};

// The base of a record whose fields are all values (numbers, strings, plain
// structures): its clone is a copy of it. Derived is the record class itself.
template <class Derived, class Base = ParsedObject>
class CopiedRecord : public Base {
public:
    using Base::Base;
    ParsedObject* clone() override { return vxNew<Derived>(static_cast<const Derived&>(*this)); }
};

// A record of a command that acts on virtual drives.
class LdParsedObject : public ParsedObject {
public:
    static constexpr uint8_t kAllLds = 64;

    // Keeps its own copy of every number of lds, in order (lds may be null).
    LdParsedObject(uint16_t commandId, List<unsigned char>* lds, uint8_t adapterNumber);
    ~LdParsedObject() override;

    ParsedObject* clone() override;

    uint8_t getLdCount() const { return ldNumbers.getCount(); }
    // The entry at index; kAllLds when index is not below the count.
    uint8_t getLd(uint8_t index);

protected:
    ArrayList<unsigned char> ldNumbers;
};

// A record of a command that creates virtual drives: the configuration options
// as the configuration-option parser stored them (255 / 0xFFFF / 25 for an
// option that was not given, 0 for no encryption).
class CfgParsedObject : public ParsedObject {
public:
    CfgParsedObject(uint16_t commandId, uint8_t raidLevel, uint8_t readPolicy, uint8_t writePolicy,
                    uint8_t ioPolicy, uint8_t badBbuPolicy, uint16_t stripSizeKb, uint8_t encryptionType,
                    uint8_t powerSavePolicy, uint8_t adapterNumber);
    ~CfgParsedObject() override;

    uint8_t getRaidLevel() const { return raidLevel; }
    uint8_t getReadPolicy() const { return readPolicy; }
    uint8_t getWritePolicy() const { return writePolicy; }
    uint8_t getIoPolicy() const { return ioPolicy; }
    uint8_t getBadBbuPolicy() const { return badBbuPolicy; }
    uint16_t getStripSizeKb() const { return stripSizeKb; }
    uint8_t getEncryptionType() const { return encryptionType; }
    uint8_t getPowerSavePolicy() const { return powerSavePolicy; }

protected:
    uint8_t raidLevel;
    uint8_t readPolicy;
    uint8_t writePolicy;
    uint8_t ioPolicy;
    uint8_t badBbuPolicy;
    uint16_t stripSizeKb;
    uint8_t encryptionType;
    uint8_t powerSavePolicy;
};

// Base of the host-cache command's record; always for adapter 0.
class QsxParsedObject : public ParsedObject {
public:
    explicit QsxParsedObject(uint16_t commandId);
    ~QsxParsedObject() override;
};
