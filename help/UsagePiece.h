// A usage text held as data: the pieces in print order, each either a literal
// piece (printed through the usage layout's piece printer) or one of the shared
// blocks of the layout, and each printed for every OEM id, only for OEM id 2,
// or only for the other ids.
#pragma once

#include <cstdint>
#include <span>

struct UsagePiece {
    enum class When : std::uint8_t { Always, OemTwo, OtherOem };
    enum class Block : std::uint8_t {
        Text,            // `text` itself
        ParametersLine,  // "        The possible parameters are:\n"
        AdapterLine,     // the -aN line
        AdapterBlock1,   // -aN, -a0,1,2 (two lines), -aALL
        AdapterBlock2,   // -aN, -a0,1,2 (one line), -aALL
        DriveListBlock,  // -PhysDrv[...] and its continuation line
    };

    const char* text = nullptr;
    When when = When::Always;
    Block block = Block::Text;

    constexpr UsagePiece(const char* piece) : text(piece) {}
    constexpr UsagePiece(const char* piece, When w) : text(piece), when(w) {}
    constexpr UsagePiece(Block b) : block(b) {}

    bool appliesTo(std::uint8_t oemId) const {
        switch (when) {
            case When::OemTwo: return oemId == 2;
            case When::OtherOem: return oemId != 2;
            case When::Always: break;
        }
        return true;
    }
};

constexpr UsagePiece oemTwo(const char* piece) { return {piece, UsagePiece::When::OemTwo}; }
constexpr UsagePiece otherOem(const char* piece) { return {piece, UsagePiece::When::OtherOem}; }

inline constexpr UsagePiece kParametersLine{UsagePiece::Block::ParametersLine};
inline constexpr UsagePiece kAdapterLine{UsagePiece::Block::AdapterLine};
inline constexpr UsagePiece kAdapterBlock1{UsagePiece::Block::AdapterBlock1};
inline constexpr UsagePiece kAdapterBlock2{UsagePiece::Block::AdapterBlock2};
inline constexpr UsagePiece kDriveListBlock{UsagePiece::Block::DriveListBlock};

// The heading pieces that open the description and the convention part.
inline constexpr const char* kDescriptionHeading = "\nDescription: \n";
inline constexpr const char* kConventionHeading = "\nConvention:   \n";

// Prints the pieces that apply to `oemId`, in order, through the usage layout:
// literal pieces with the program name, shared blocks as the layout prints them.
void printUsagePieces(std::span<const UsagePiece> pieces, std::uint8_t oemId, const char* programName);
