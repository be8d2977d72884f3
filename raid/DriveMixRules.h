// Which kinds of drive may share a virtual drive on one controller: a 4 x 4
// table over the drive kinds, built from the three mixing permissions of the
// controller's information.
//
// Each controller keeps its own table, made when its RAID manager first asks
// and built by the first init; a later init (another refresh) changes
// nothing. Controllers in one run may allow different mixes, so one table
// built from whichever controller came first would wrongly refuse or allow
// drives on the others.
#pragma once

#include <cstdint>

class Controller;

class DriveMixRules {
public:
    // Drive kinds: hard disk or solid-state drive, SAS or not.
    enum Kind : int32_t {
        kSasHdd = 0,
        kSataHdd = 1,
        kSasSsd = 2,
        kSataSsd = 3,
    };
    static constexpr int32_t kKindCount = 4;
    // As many controllers as the RAID managers' registry holds.
    static constexpr int kMaxControllers = 32;

    // The rules of `controller`, made unbuilt (every mix of different kinds
    // refused) on its first request. Null without a controller, when the
    // table already holds kMaxControllers others, or when memory runs out.
    static DriveMixRules* getInstance(Controller* controller);
    // Forgets every controller's rules.
    static void deleteAll();

    // The kind of a drive from its interface type (2 SAS; anything else
    // counts as SATA) and its media type (0 hard disk; anything else counts
    // as solid state).
    static int32_t driveKind(uint8_t interfaceType, uint8_t mediaType);

    // Builds the table from the controller's permissions, unless it was built
    // already. Returns 0.
    uint32_t init(uint8_t ssdHddMix, uint8_t sasSataSsdMix, uint8_t sasSataHddMix);
    // 1 when drives of the two kinds may share a virtual drive; 0 for a kind
    // outside 0 to 3.
    uint8_t isMixAllowed(int32_t kindA, int32_t kindB) const;

    uint8_t getSsdHddMixAllowed() const { return ssdHddMix_; }
    uint8_t getSasSataSsdMixAllowed() const { return sasSataSsdMix_; }
    uint8_t getSasSataHddMixAllowed() const { return sasSataHddMix_; }

    DriveMixRules() = default;
    DriveMixRules(const DriveMixRules&) = delete;
    DriveMixRules& operator=(const DriveMixRules&) = delete;

private:
    uint8_t ssdHddMix_ = 0;
    uint8_t sasSataSsdMix_ = 0;
    uint8_t sasSataHddMix_ = 0;
    uint8_t matrix_[kKindCount][kKindCount] = {};
    bool initialised_ = false;
};
