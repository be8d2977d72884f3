/*
 * Repeats the manager's spin-up request until it answers with something other than the two
 * in-progress statuses, and turns the counts it fills in into messages and a result.
 */
#include "CpMgmt/DriveSpinUp.h"

#include "core/Result.h"
#include "core/VxMessage.h"
#include "core/messages/CfgAddMessages.h"
#include "raid/RaidManager.h"

namespace drivespinup {

uint32_t spinUp(RaidManager* manager, ArrayList<ArrayList<PhysicalDevice*>*>* lists) {
    if (manager == nullptr) return kFailed;
    // Kept outside the loop so that the opening line appears once, while the progress counts are
    // printed on every kInProgress answer.
    bool announced = false;
    uint32_t spunUp = 0;
    uint32_t spunDown = 0;
    for (;;) {
        const uint32_t status = manager->spinUpDrives(lists, &spunUp, &spunDown);
        if (status == 0) {
            if (spunDown == 0) return 0;
            // With 3 up of 4 the counts are printed and the call fails; 4 of 4 succeeds.
            if (spunUp != spunDown) {
                printMessage(msg::kSpunUpOnly, static_cast<int>(spunUp), static_cast<int>(spunDown));
                printMessage(msg::kSpinUpFailed);
                return kFailed;
            }
            printMessage(msg::kSpinUpDone, static_cast<int>(spunUp));
            return 0;
        }
        if (status == kOtherInProgress) {
            printMessage(msg::kOtherSpinUp);
            continue;
        }
        if (status == kInProgress) {
            if (!announced) printMessage(msg::kSpinningUp);
            announced = true;
            printMessage(msg::kSpinUpProgress, static_cast<int>(spunDown), static_cast<int>(spunUp));
            continue;
        }
        printMessage(msg::kSpinUpFailed);
        return status;
    }
}

}  // namespace drivespinup
