/*
 * Plans a virtual drive on unconfigured drives, from choosing candidates to checking the finished
 * span list. collectUnconfiguredPds comes first, because the level and drive choices work on the
 * list it keeps; the level and then the drives per span follow. checkSpans holds the rules on span
 * shape, and both getMaxSize and sizeForRequest pass through it before they size anything.
 * validate then compares the wanted size with what these two allow.
 */
#include "raid/UnConfiguredVd.h"

#include <algorithm>

#include "raid/Adapter.h"
#include "raid/DriveMixRules.h"
#include "raid/PhysicalDevice.h"
#include "raid/RaidManager.h"

namespace {

constexpr uint8_t kInterfaceSas = 2;
constexpr uint8_t kInterfaceSata = 3;

// Drives of each kind (DriveMixRules::Kind).
struct KindCounts {
    uint32_t of[DriveMixRules::kKindCount] = {};
    // Adds the four slots by hand, so a further kind has to be added here as well.
    uint32_t total() const { return of[0] + of[1] + of[2] + of[3]; }
};

// The kind of a drive, or -1 when its queries fail. With `sasOrSataOnly`, a
// drive of another interface has no kind either.
int32_t kindOf(PhysicalDevice* pd, bool sasOrSataOnly) {
    uint8_t interface = 0;
    uint8_t media = 0;
    if (pd == nullptr || pd->getInterfaceType(&interface) != 0 || pd->getMediaType(&media) != 0) return -1;
    if (sasOrSataOnly && interface != kInterfaceSas && interface != kInterfaceSata) return -1;
    return DriveMixRules::driveKind(interface, media);
}

uint32_t smaller(uint32_t a, uint32_t b) { return std::min(a, b); }

}  // namespace

// Of the lists used here, only the one built by collectUnconfiguredPds is owned; the span list is
// not deleted.
UnCfgdVdOnFreshPd::~UnCfgdVdOnFreshPd() { delete unconfigured_; }

uint32_t UnCfgdVdOnFreshPd::collectUnconfiguredPds(ArrayList<PhysicalDevice*>** out) {
    // The previous list is dropped before anything can fail, so after a failed call the methods
    // that need it refuse instead of working on stale drives. The list handed out stays the
    // planner's, and the next call deletes it.
    delete unconfigured_;
    unconfigured_ = nullptr;
    RaidManager* rm = manager();
    if (rm == nullptr) return kFailed;
    ArrayList<PhysicalDevice*>* all = nullptr;
    const uint32_t status = rm->getUnconfiguredPdList(&all);
    if (status != 0) return status;
    if (all == nullptr) return kFailed;
    auto* good = vxNew<ArrayList<PhysicalDevice*>>(all->getCount());
    if (good == nullptr) return kFailed;
    for (uint8_t i = 0; i < all->getCount(); ++i) {
        PhysicalDevice* pd = all->get(i);
        if (pd == nullptr) {
            delete good;
            return kFailed;
        }
        uint8_t isGood = 0;
        // A drive whose state cannot be read is merely left out, whereas a failed add ends the
        // call, since the list would be incomplete.
        if (pd->isUnconfiguredGood(&isGood) == 0 && isGood == 1 && !good->add(pd)) {
            delete good;
            return kFailed;
        }
    }
    if (good->getCount() == 0) {
        delete good;
        return kFailed;
    }
    unconfigured_ = good;
    if (out != nullptr) *out = good;
    return 0;
}

uint32_t UnCfgdVdOnFreshPd::setDrivesPerSpan(uint8_t count) {
    // Mirrored levels need an even count, so the low bit is cleared: 5 becomes 4, and 1 becomes 0.
    // The level in force at this moment decides, which is why it has to be set before the count.
    drivesPerSpan_ =
        raidLevel_ == kRaid1 || raidLevel_ == kRaid10 ? static_cast<uint8_t>(count & ~1u) : count;
    return 0;
}

// Only drives that could share the virtual drive count towards the level's
// minimum: where SAS and SATA may not mix, the smaller group of a media
// drops out, and where SSDs and hard disks may not mix, the smaller media.
uint32_t UnCfgdVdOnFreshPd::getPossibleRaidLevels(ArrayList<unsigned char>** out) {
    if (out == nullptr || unconfigured_ == nullptr) return kFailed;
    Adapter* adapter = nullptr;
    uint32_t status = getAdapter(&adapter);
    if (status != 0) return status;
    DriveMixRules* rules = DriveMixRules::getInstance(getController());
    if (rules == nullptr) return kFailed;

    KindCounts counts;
    for (uint8_t i = 0; i < unconfigured_->getCount(); ++i) {
        const int32_t kind = kindOf(unconfigured_->get(i), true);
        if (kind >= 0) ++counts.of[kind];
    }
    using K = DriveMixRules::Kind;
    // Example with all mixing forbidden: 3 SAS and 1 SATA SSDs, 2 SAS and 4 SATA hard disks make
    // 10. Dropping the smaller interface group of each media takes away 1 and then 2, leaving 3
    // SSDs and 4 hard disks. Dropping the smaller media takes 3 more, so 4 drives are usable.
    uint64_t usable = counts.total();
    uint32_t ssds = counts.of[K::kSasSsd] + counts.of[K::kSataSsd];
    if (rules->getSasSataSsdMixAllowed() == 0) {
        usable -= smaller(counts.of[K::kSasSsd], counts.of[K::kSataSsd]);
        ssds = std::max(counts.of[K::kSasSsd], counts.of[K::kSataSsd]);
    }
    uint32_t hdds = counts.of[K::kSasHdd] + counts.of[K::kSataHdd];
    if (rules->getSasSataHddMixAllowed() == 0) {
        usable -= smaller(counts.of[K::kSasHdd], counts.of[K::kSataHdd]);
        hdds = std::max(counts.of[K::kSasHdd], counts.of[K::kSataHdd]);
    }
    if (rules->getSsdHddMixAllowed() == 0) usable -= smaller(ssds, hdds);

    ArrayList<unsigned char>* supported = nullptr;
    if (adapter->getSupportedRaidLevels(&supported) != 0 || supported == nullptr) return kFailed;
    auto* possible = vxNew<ArrayList<unsigned char>>();
    // The null test sits in the loop condition so that a failed allocation still reaches the
    // delete of the supported list below.
    for (uint8_t i = 0; possible != nullptr && i < supported->getCount(); ++i) {
        const uint8_t level = supported->get(i);
        uint8_t minSpans = 0;
        uint8_t minDrives = 0;
        if (adapter->getMinSpanCount(&minSpans, level) != 0 || adapter->getMinPdCount(&minDrives, level) != 0)
            continue;
        // The drive minimum applies per span: 4 usable drives are too few for a level that needs 2
        // spans of 3. A level whose limits cannot be read was skipped above.
        if (usable >= uint64_t{minDrives} * minSpans) possible->add(level);
    }
    delete supported;
    if (possible == nullptr || possible->getCount() == 0) {
        delete possible;
        return kFailed;
    }
    *out = possible;
    return 0;
}

// Counts the kept drives that may share a virtual drive with the candidate.
// Where SSDs and hard disks mix, the other media still cannot bring both of
// its interfaces when those may not mix among themselves.
bool UnCfgdVdOnFreshPd::isPdUsable(PhysicalDevice* pd) {
    if (unconfigured_ == nullptr || pd == nullptr) return false;
    const int32_t candidate = kindOf(pd, true);
    if (candidate < 0) return false;
    DriveMixRules* rules = DriveMixRules::getInstance(getController());
    if (rules == nullptr) return false;

    KindCounts counts;
    uint64_t compatible = 0;
    for (uint8_t i = 0; i < unconfigured_->getCount(); ++i) {
        // Here drives of other interfaces may have a kind too, unlike the candidate. The candidate
        // is not skipped if it is in the kept list, so it can count towards its own minimum.
        const int32_t kind = kindOf(unconfigured_->get(i), false);
        if (kind < 0) continue;
        ++counts.of[kind];
        if (rules->isMixAllowed(candidate, kind) != 0) ++compatible;
    }
    using K = DriveMixRules::Kind;
    // Relies on the order of the kinds, with both hard-disk kinds numbered below kSasSsd.
    const bool hddCandidate = candidate < K::kSasSsd;
    // The pairwise test above can accept both interfaces of the other media, although those two
    // may not meet in one virtual drive. For a hard-disk candidate with 8 compatible drives, among
    // them 3 SAS and 1 SATA SSDs that may not mix, the smaller group of 1 is taken off and 7
    // remain.
    if (rules->getSsdHddMixAllowed() != 0) {
        if (hddCandidate && rules->getSasSataSsdMixAllowed() == 0 && rules->getSasSataHddMixAllowed() != 0)
            compatible -= smaller(counts.of[K::kSasSsd], counts.of[K::kSataSsd]);
        if (!hddCandidate && rules->getSasSataHddMixAllowed() == 0 && rules->getSasSataSsdMixAllowed() != 0)
            compatible -= smaller(counts.of[K::kSasHdd], counts.of[K::kSataHdd]);
    }

    Adapter* adapter = nullptr;
    uint8_t minDrives = 0;
    uint8_t minSpans = 0;
    if (getAdapter(&adapter) != 0 || adapter->getMinPdCount(&minDrives, raidLevel_) != 0 ||
        adapter->getMinSpanCount(&minSpans, raidLevel_) != 0)
        return false;
    return compatible >= uint64_t{minDrives} * minSpans;
}

bool UnCfgdVdOnFreshPd::canAddPd(PhysicalDevice* pd) {
    if (unconfigured_ == nullptr || pd == nullptr || raidLevel_ == kNoRaidLevel) return false;
    if (spanList_ == nullptr || spanList_->getCount() == 0) return true;
    // Only the last span is looked at, since drives are added there; its kinds bind the new drive
    // even when that drive would open another span.
    ArrayList<PhysicalDevice*>* last = spanList_->get(static_cast<uint8_t>(spanList_->getCount() - 1));
    RaidManager* rm = manager();
    if (last == nullptr || rm == nullptr || !rm->isDriveKindCompatible(pd, last)) return false;

    Adapter* adapter = nullptr;
    if (getAdapter(&adapter) != 0) return false;
    // For a spanned level the chosen drives per span is the limit; for other levels the adapter's
    // maximum overwrites it.
    uint8_t capacity = drivesPerSpan_;
    if (!adapter->isSpannedRaidLevel(raidLevel_) && adapter->getMaxPdCount(&capacity, raidLevel_) != 0)
        return false;
    // A full last span does not end the matter: with 3 drives per span, 2 full spans and a limit
    // of 8 spans, the drive can still start the third.
    if (last->getCount() < capacity) return true;
    uint8_t maxSpans = 0;
    return adapter->getMaxSpanCount(&maxSpans, raidLevel_) == 0 && spanList_->getCount() < maxSpans;
}

uint32_t UnCfgdVdOnFreshPd::getSpanMinSize(ArrayList<PhysicalDevice*>* span, uint64_t* out) {
    if (span == nullptr || out == nullptr || span->getCount() == 0) return kFailed;
    // The starting value is above real sizes, so the first drive sets it; an empty span was
    // refused before, and the output is written only on success.
    uint64_t smallest = UINT64_MAX;
    for (uint8_t i = 0; i < span->getCount(); ++i) {
        if (span->get(i) == nullptr) return kFailed;
        uint64_t size = 0;
        const uint32_t status = span->get(i)->getCoercedSize(&size);
        if (status != 0) return status;
        smallest = std::min(smallest, size);
    }
    *out = smallest;
    return 0;
}

// There are three outcomes: an error status, 0 with the flag at 1 for a valid layout, and 0 with
// the flag at 0 while a spanned level still lacks its drives per span. Callers have to tell the
// last two apart by the flag.
uint32_t UnCfgdVdOnFreshPd::checkSpans(uint8_t* ok) {
    *ok = 0;
    if (spanList_ == nullptr || raidLevel_ == kNoRaidLevel) return kFailed;
    Adapter* adapter = nullptr;
    uint32_t status = getAdapter(&adapter);
    if (status != 0) return status;
    const bool spanned = adapter->isSpannedRaidLevel(raidLevel_);
    if (spanned && drivesPerSpan_ == 0) return 0;

    uint8_t minDrives = 0;
    uint8_t maxDrives = 0;
    uint8_t minSpans = 0;
    uint8_t maxSpans = 0;
    if ((status = adapter->getMinPdCount(&minDrives, raidLevel_)) != 0 ||
        (status = adapter->getMaxPdCount(&maxDrives, raidLevel_)) != 0 ||
        (status = adapter->getMinSpanCount(&minSpans, raidLevel_)) != 0 ||
        (status = adapter->getMaxSpanCount(&maxSpans, raidLevel_)) != 0)
        return status;
    const uint8_t spans = spanList_->getCount();
    if (spans < minSpans || spans > maxSpans) return kFailed;
    // A controller that reports fewer drives than the level's formulas need
    // does not make such a span valid.
    const uint64_t floor = std::max<uint64_t>(minDrives, formulaMinDrives(raidLevel_));
    for (uint8_t i = 0; i < spans; ++i) {
        ArrayList<PhysicalDevice*>* span = spanList_->get(i);
        if (span == nullptr) return kFailed;
        const uint8_t n = span->getCount();
        if ((raidLevel_ == kRaid1 || raidLevel_ == kRaid10) && n % 2 != 0) return kFailed;
        // Spans of a spanned level must all have the chosen size, which lets sizeForRequest take
        // the first span's drive count for the rest.
        if (spanned && n != drivesPerSpan_) return kFailed;
        if (n > maxDrives || n < floor) return kFailed;
    }
    *ok = 1;
    return 0;
}

// Every span is sized by the smallest drive of all spans unless the
// controller sizes spans alone (SRL 3).
uint32_t UnCfgdVdOnFreshPd::getMaxSize(uint64_t* out) {
    if (out == nullptr) return kFailed;
    Adapter* adapter = nullptr;
    uint32_t status = getAdapter(&adapter);
    if (status != 0) return status;
    uint8_t ok = 0;
    status = checkSpans(&ok);
    // For a plan still open this returns 0 without writing the output, so callers preset their
    // variable; computeSize and validate start it at 0.
    if (status != 0 || ok == 0) return status;

    const uint8_t spans = spanList_->getCount();
    uint64_t spanMin[ArrayList<int>::kMaxElements] = {};
    uint64_t smallest = UINT64_MAX;
    for (uint8_t i = 0; i < spans; ++i) {
        status = getSpanMinSize(spanList_->get(i), &spanMin[i]);
        if (status != 0) return status;
        smallest = std::min(smallest, spanMin[i]);
    }
    uint8_t srl3 = 1;
    status = adapter->getSrl3Supported(&srl3);
    if (status != 0) return status;
    uint64_t mask = 0;
    getStripeMask(&mask);
    uint64_t total = 0;
    for (uint8_t i = 0; i < spans; ++i) {
        // With smallest drives of 1000 and 700 blocks and a strip exponent of 7, shared sizing
        // gives both spans 700 cut to 640. Spans sized alone get 896 and 640.
        const uint64_t blocks = (srl3 == 0 ? smallest : spanMin[i]) & mask;
        uint64_t data = 0;
        status = dataBlocks(raidLevel_, spanList_->get(i)->getCount(), blocks, true, &data);
        if (status != 0) return status;
        total += data;
    }
    *out = total;
    return 0;
}

// A span check that leaves the drives per span open gives no size: that is
// a plan that cannot be sized, not a size of 0.
uint32_t UnCfgdVdOnFreshPd::sizeForRequest(uint64_t* out) {
    if (raidLevel_ > 254) return kFailed;
    uint8_t ok = 0;
    const uint32_t status = checkSpans(&ok);
    if (status != 0) return status;
    if (ok == 0) return kFailed;
    const uint64_t spans = spanList_->getCount();
    // The request, raised to the minimum size if smaller, is split evenly: 3,000,000 blocks over 3
    // spans make a share of 1,000,000. The extent found for one share is then multiplied by the
    // span count, so the result can differ from the request.
    const uint64_t share = std::max(size_, kMinVdSize) / spans;
    uint64_t extent = 0;
    if (extentFor(share, spanList_->get(0)->getCount(), &extent) != 0) return kFailed;
    *out = spans * extent;
    return 0;
}

uint32_t UnCfgdVdOnFreshPd::computeSize(uint64_t* out) {
    if (out == nullptr || size_ == 0 || raidLevel_ == kNoRaidLevel) return kFailed;
    uint64_t maximum = 0;
    const uint32_t status = getMaxSize(&maximum);
    if (status != 0) return status;
    // Taking the whole maximum skips the rounding by share. A plan without drives per span has a
    // maximum of 0 here, which cannot equal the nonzero size, so it goes on to sizeForRequest and
    // fails there.
    if (maximum == size_) {
        *out = size_;
        return 0;
    }
    return sizeForRequest(out);
}

uint32_t UnCfgdVdOnFreshPd::validate(uint8_t* ok) {
    if (ok == nullptr) return kFailed;
    *ok = 0;
    uint64_t maximum = 0;
    uint32_t status = getMaxSize(&maximum);
    if (status != 0) return status;
    // A size of 0 gets past this test but is refused by computeSize. For a plan still open the
    // maximum stays 0, so any other size fails here.
    if (size_ > maximum) return kFailed;
    uint64_t size = 0;
    status = computeSize(&size);
    if (status != 0) return status;
    // The size must already be one that computeSize leaves unchanged; validate does not adjust it.
    if (size != size_) return kFailed;
    Adapter* adapter = nullptr;
    status = getAdapter(&adapter);
    if (status != 0) return status;
    if (adapter->isSpannedRaidLevel(raidLevel_)) {
        uint8_t slicing = 0;
        status = adapter->getSpanSlicingSupported(&slicing);
        if (status != 0) return status;
        // Without span slicing a spanned drive has to fill its spans, so only the exact maximum is
        // accepted.
        if (slicing == 0 && size_ < maximum) return kFailed;
    }
    *ok = 1;
    return 0;
}
