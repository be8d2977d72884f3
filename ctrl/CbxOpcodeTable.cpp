#include "ctrl/CbxOpcodeTable.h"

#include <algorithm>
#include <iterator>

namespace {

// Flags: 0x07 no data, 0x0F host to firmware, 0x17 firmware to host, 0x1F both.
const CbxOpcodeEntry kDcmdRows[] = {
    {0x01010000, LengthRule::Fixed, 2048, 0x17},
    {0x01020100, LengthRule::Fixed, 64, 0x17},
    {0x01020200, LengthRule::Fixed, 64, 0x0F},
    {0x01030100, LengthRule::Fixed, 1, 0x17},
    {0x01030200, LengthRule::Fixed, 0, 0x07},
    {0x01030300, LengthRule::Fixed, 0, 0x07},
    {0x01030400, LengthRule::Fixed, 0, 0x07},
    {0x01030500, LengthRule::Fixed, 0, 0x07},
    {0x01040100, LengthRule::Fixed, 20, 0x17},
    {0x01040200, LengthRule::Fixed, 0, 0x07},
    {0x01040300, LengthRule::GivenOr, 20, 0x17},
    {0x01040400, LengthRule::Fixed, 4, 0x17},
    {0x01040500, LengthRule::Fixed, 256, 0x17},
    {0x01050000, LengthRule::Fixed, 0, 0x07},
    {0x01070100, LengthRule::Fixed, 16, 0x17},
    {0x01070200, LengthRule::Fixed, 208, 0x17},
    {0x01070300, LengthRule::Fixed, 208, 0x0F},
    {0x01070400, LengthRule::Fixed, 0, 0x07},
    {0x01070500, LengthRule::Fixed, 0, 0x07},
    {0x01070600, LengthRule::Fixed, 0, 0x07},
    {0x01080101, LengthRule::Fixed, 8, 0x17},
    {0x01080102, LengthRule::Fixed, 8, 0x0F},
    {0x01080201, LengthRule::Fixed, 4, 0x17},
    {0x01080202, LengthRule::Fixed, 4, 0x0F},
    {0x01090100, LengthRule::Fixed, 0, 0x07},
    {0x01090200, LengthRule::GivenOr, 1024, 0x17},
    {0x010A0100, LengthRule::Fixed, 1, 0x17},
    {0x010A0200, LengthRule::Fixed, 0, 0x07},
    {0x010A0300, LengthRule::Fixed, 0, 0x07},
    {0x010A0400, LengthRule::Fixed, 0, 0x07},
    {0x010B0100, LengthRule::GivenOr, 1024, 0x17},
    {0x010C0100, LengthRule::Fixed, 64, 0x17},
    {0x010C0200, LengthRule::Fixed, 64, 0x0F},
    {0x010C0300, LengthRule::Fixed, 1032, 0x17},
    {0x010C0400, LengthRule::Fixed, 4, 0x0F},
    {0x010D0000, LengthRule::Fixed, 0, 0x07},
    {0x010E0100, LengthRule::Fixed, 8, 0x17},
    {0x010E0103, LengthRule::Fixed, 0, 0x0F},
    {0x010E0201, LengthRule::Fixed, 72, 0x17},
    {0x010E0202, LengthRule::Fixed, 72, 0x0F},
    {0x010E0203, LengthRule::Fixed, 72, 0x17},
    {0x010E0204, LengthRule::Fixed, 0, 0x07},
    {0x010E0301, LengthRule::Fixed, 32, 0x17},
    {0x010E0302, LengthRule::Fixed, 32, 0x17},
    {0x010E0384, LengthRule::Given, 0, 0x17},
    {0x010E0385, LengthRule::Given, 0, 0x0F},
    {0x010E8481, LengthRule::Fixed, 24, 0x17},
    {0x010EE100, LengthRule::Given, 0, 0x17},
    {0x010EE101, LengthRule::Given, 0, 0x0F},
    {0x010F0100, LengthRule::Fixed, 0, 0x07},
    {0x010F0200, LengthRule::Given, 0, 0x0F},
    {0x010F0300, LengthRule::Fixed, 0, 0x07},
    {0x010F0400, LengthRule::Fixed, 0, 0x07},
    {0x01101000, LengthRule::Fixed, 0, 0x07},
    {0x01120100, LengthRule::Fixed, 204800, 0x07},
    {0x01120200, LengthRule::Fixed, 0, 0x07},
    {0x01130200, LengthRule::Fixed, 40, 0x0F},
    {0x01140100, LengthRule::Fixed, 16, 0x17},
    {0x01140200, LengthRule::Fixed, 168, 0x17},
    {0x01140300, LengthRule::Fixed, 168, 0x0F},
    {0x01150100, LengthRule::Fixed, 364, 0x0F},
    {0x01150200, LengthRule::Fixed, 256, 0x17},
    {0x01150301, LengthRule::Fixed, 256, 0x17},
    {0x01150302, LengthRule::Fixed, 256, 0x0F},
    {0x01150500, LengthRule::Fixed, 104, 0x0F},
    {0x01150700, LengthRule::Fixed, 104, 0x0F},
    {0x01150800, LengthRule::Fixed, 104, 0x0F},
    {0x01150900, LengthRule::Fixed, 0, 0x07},
    {0x01170100, LengthRule::Fixed, 0, 0x07},
    {0x01170200, LengthRule::Given, 0, 0x17},
    {0x01180100, LengthRule::Fixed, 65535, 0x07},
    {0x01180200, LengthRule::GivenOr, 4, 0x17},
    {0x01180300, LengthRule::GivenOr, 40, 0x17},
    {0x01190000, LengthRule::Fixed, 0, 0x07},
    {0x02010000, LengthRule::GivenOr, 32, 0x17},
    {0x02010100, LengthRule::GivenOr, 32, 0x17},
    {0x02020000, LengthRule::Fixed, 512, 0x17},
    {0x02030100, LengthRule::Fixed, 0, 0x07},
    {0x02040100, LengthRule::Fixed, 0, 0x07},
    {0x02040200, LengthRule::Fixed, 0, 0x07},
    {0x02050100, LengthRule::Fixed, 0, 0x07},
    {0x02050200, LengthRule::Fixed, 0, 0x07},
    {0x02060000, LengthRule::Fixed, 32, 0x17},
    {0x02070100, LengthRule::Fixed, 0, 0x07},
    {0x02070200, LengthRule::Fixed, 0, 0x07},
    {0x02080100, LengthRule::Fixed, 0, 0x07},
    {0x02080200, LengthRule::Fixed, 0, 0x07},
    {0x02090100, LengthRule::Fixed, 0, 0x07},
    {0x02090200, LengthRule::Fixed, 0, 0x07},
    {0x020A0000, LengthRule::Fixed, 4, 0x17},
    {0x020B0100, LengthRule::Fixed, 0, 0x07},
    {0x020B0200, LengthRule::Fixed, 0, 0x07},
    {0x020C0100, LengthRule::Fixed, 0, 0x07},
    {0x020C0300, LengthRule::Fixed, 0, 0x07},
    {0x020D0100, LengthRule::GivenOr, 32, 0x17},
    {0x020D0200, LengthRule::GivenOr, 32, 0x1F},
    {0x020E0100, LengthRule::Fixed, 0, 0x07},
    {0x020E0200, LengthRule::Fixed, 0, 0x07},
    {0x020F0100, LengthRule::Fixed, 0, 0x0F},
    {0x020F0200, LengthRule::Fixed, 0, 0x07},
    {0x03010000, LengthRule::Fixed, 1032, 0x17},
    {0x03010100, LengthRule::GivenOr, 12, 0x17},
    {0x03020000, LengthRule::Fixed, 384, 0x17},
    {0x03030000, LengthRule::Fixed, 32, 0x17},
    {0x03040000, LengthRule::Fixed, 32, 0x0F},
    {0x03040010, LengthRule::Fixed, 0, 0x07},
    {0x03050100, LengthRule::Fixed, 0, 0x07},
    {0x03050200, LengthRule::Fixed, 0, 0x07},
    {0x03060100, LengthRule::Fixed, 0, 0x07},
    {0x03060200, LengthRule::Fixed, 0, 0x07},
    {0x03070100, LengthRule::Fixed, 136, 0x0F},
    {0x03070200, LengthRule::Fixed, 136, 0x17},
    {0x03080000, LengthRule::Fixed, 36, 0x17},
    {0x03090000, LengthRule::Fixed, 0, 0x07},
    {0x030A0100, LengthRule::Fixed, 0, 0x07},
    {0x030A0200, LengthRule::Fixed, 0, 0x07},
    {0x030B0000, LengthRule::Fixed, 4, 0x17},
    {0x030C0000, LengthRule::Fixed, 0, 0x07},
    {0x030D0000, LengthRule::Fixed, 8, 0x17},
    {0x030D0100, LengthRule::Fixed, 0, 0x07},
    {0x030E0000, LengthRule::Fixed, 0, 0x07},
    {0x030E0100, LengthRule::GivenOr, 32, 0x17},
    {0x030E0200, LengthRule::GivenOr, 2056, 0x17},
    {0x030F0100, LengthRule::GivenOr, 16, 0x0F},
    {0x030F0200, LengthRule::Fixed, 0, 0x07},
    {0x030F0300, LengthRule::GivenOr, 72, 0x1F},
    {0x030F0400, LengthRule::GivenOr, 8, 0x0F},
    {0x030F0500, LengthRule::GivenOr, 72, 0x0F},
    {0x030F0600, LengthRule::GivenOr, 8, 0x0F},
    {0x030F0700, LengthRule::GivenOr, 8, 0x0F},
    {0x030F0800, LengthRule::GivenOr, 288, 0x17},
    {0x030F0900, LengthRule::GivenOr, 144, 0x17},
    {0x030F0A00, LengthRule::GivenOr, 152, 0x17},
    {0x030F0B00, LengthRule::GivenOr, 12, 0x17},
    {0x030F0C00, LengthRule::GivenOr, 40, 0x17},
    {0x030F0D00, LengthRule::Fixed, 0, 0x07},
    {0x03100100, LengthRule::GivenOr, 12, 0x0F},
    {0x03100200, LengthRule::GivenOr, 12, 0x17},
    {0x03110100, LengthRule::Fixed, 0, 0x07},
    {0x03110200, LengthRule::GivenOr, 616, 0x17},
    {0x03110300, LengthRule::Fixed, 0, 0x07},
    {0x03120100, LengthRule::Fixed, 0, 0x07},
    {0x03120200, LengthRule::Fixed, 0, 0x07},
    {0x03130100, LengthRule::Fixed, 0, 0x0F},
    {0x03130200, LengthRule::Fixed, 0, 0x07},
    {0x03140100, LengthRule::Fixed, 0, 0x07},
    {0x04010000, LengthRule::GivenOr, 616, 0x17},
    {0x04020000, LengthRule::GivenOr, 616, 0x0F},
    {0x04030000, LengthRule::Fixed, 0, 0x07},
    {0x04040000, LengthRule::Fixed, 40, 0x0F},
    {0x04050000, LengthRule::Fixed, 0, 0x07},
    {0x04060000, LengthRule::GivenOr, 288, 0x0F},
    {0x04060100, LengthRule::Fixed, 196, 0x17},
    {0x04060200, LengthRule::GivenOr, 616, 0x17},
    {0x04060300, LengthRule::GivenOr, 616, 0x17},
    {0x04060400, LengthRule::Fixed, 0, 0x07},
    {0x04060500, LengthRule::Fixed, 0, 0x07},
    {0x04070000, LengthRule::Fixed, 4, 0x17},
    {0x05010000, LengthRule::Fixed, 64, 0x17},
    {0x05020000, LengthRule::Fixed, 48, 0x17},
    {0x05030000, LengthRule::Fixed, 64, 0x17},
    {0x05040000, LengthRule::Fixed, 0, 0x07},
    {0x05050100, LengthRule::Fixed, 32, 0x17},
    {0x05050200, LengthRule::Fixed, 32, 0x0F},
    {0x05060100, LengthRule::Fixed, 0, 0x07},
    {0x05060200, LengthRule::Fixed, 0, 0x07},
    {0x05070100, LengthRule::GivenOr, 12, 0x17},
    {0x07010000, LengthRule::Fixed, 264, 0x17},
    {0x07020100, LengthRule::Fixed, 5, 0x17},
    {0x07020200, LengthRule::Fixed, 5, 0x0F},
    {0x07030000, LengthRule::Fixed, 168, 0x17},
    {0x07040000, LengthRule::GivenOr, 32, 0x1F},
    {0x07050000, LengthRule::Fixed, 0, 0x0F},
    {0x09010000, LengthRule::Fixed, 4616, 0x17},
    {0x09020000, LengthRule::Fixed, 0, 0x07},
    {0x0A010000, LengthRule::Fixed, 16, 0x17},
    {0x0A020000, LengthRule::GivenOr, 96, 0x17},
    {0x0A030000, LengthRule::Fixed, 0, 0x07},
};

// Flags: 0x01 no data, 0x09 host to firmware, 0x11 firmware to host.
const CbxOpcodeEntry kPrivateRows[] = {
    {0x010DE100, LengthRule::Fixed, 0, 0x01},
    {0x010E0182, LengthRule::Fixed, 8, 0x09},
    {0x010E0382, LengthRule::Fixed, 32, 0x09},
    {0x010E0383, LengthRule::Fixed, 32, 0x09},
    {0x010E0482, LengthRule::Given, 0, 0x09},
    {0x010E8481, LengthRule::Fixed, 24, 0x11},
    {0x010E8482, LengthRule::Fixed, 24, 0x09},
    {0x010E8483, LengthRule::Fixed, 24, 0x11},
    {0x010EE100, LengthRule::Given, 0, 0x11},
    {0x010EE101, LengthRule::Given, 0, 0x09},
    {0x0305E100, LengthRule::Fixed, 0, 0x01},
};

const CbxOpcodeEntry kDriverRows[] = {
    {0xF0010100, LengthRule::Fixed, 112, 0x17},   // driver information
    {0xF0010200, LengthRule::Fixed, 112, 0x17},   // PCI information
    {0xF0010300, LengthRule::Fixed, 1536, 0x17},
    {0xF0020100, LengthRule::Fixed, 0, 0x17},
    {0xF0020200, LengthRule::Fixed, 4, 0x07},
    {0xF0020300, LengthRule::Fixed, 4, 0x17},
    {0xF0040200, LengthRule::Fixed, 64, 0x07},
};

}  // namespace

CbxOpcodeTable::CbxOpcodeTable(const CbxOpcodeEntry* rows, size_t count, uint32_t defaultLength,
                               uint16_t defaultFlags)
    : rows_(rows), count_(count), defaultLength_(defaultLength), defaultFlags_(defaultFlags) {}

const CbxOpcodeTable& CbxOpcodeTable::dcmd() {
    static const CbxOpcodeTable table(kDcmdRows, std::size(kDcmdRows), 0xFFFF, 0x17);
    return table;
}

const CbxOpcodeTable& CbxOpcodeTable::priv() {
    static const CbxOpcodeTable table(kPrivateRows, std::size(kPrivateRows), 0xFFFF, 0x11);
    return table;
}

const CbxOpcodeTable& CbxOpcodeTable::driver() {
    static const CbxOpcodeTable table(kDriverRows, std::size(kDriverRows), 0xFFFF, 0x07);
    return table;
}

const CbxOpcodeEntry* CbxOpcodeTable::find(uint32_t opcode) const {
    const CbxOpcodeEntry* end = rows_ + count_;
    const CbxOpcodeEntry* it = std::lower_bound(
        rows_, end, opcode, [](const CbxOpcodeEntry& row, uint32_t op) { return row.opcode < op; });
    return (it != end && it->opcode == opcode) ? it : nullptr;
}

uint32_t CbxOpcodeTable::dataLength(uint32_t opcode, uint32_t givenLength) const {
    const CbxOpcodeEntry* row = find(opcode);
    if (row == nullptr) return defaultLength_;
    switch (row->rule) {
        case LengthRule::Given: return givenLength;
        case LengthRule::GivenOr: return givenLength != 0 ? givenLength : row->length;
        case LengthRule::Fixed: break;
    }
    return row->length;
}

uint16_t CbxOpcodeTable::flags(uint32_t opcode) const {
    const CbxOpcodeEntry* row = find(opcode);
    return row != nullptr ? row->flags : defaultFlags_;
}

bool CbxOpcodeTable::lengthFits(const CbxOpcodeEntry& row, uint32_t length) {
    switch (row.rule) {
        case LengthRule::Given: return true;
        case LengthRule::GivenOr: return length != 0 || row.length == 0;
        case LengthRule::Fixed: break;
    }
    return length == row.length;
}
