// A drive's firmware download as the simulated controller and drive see it:
// the controller is told of the download first (the prepare command: the
// image's size and how many transfer commands carry it), then the drive
// assembles the image from those commands, in order, and takes the revision
// its header names only once the image is whole (and activated, when the
// transfer deferred that). A transfer out of order, past the announced size,
// or of an image without the header is refused and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/model/SimModel.h"

namespace sim {

class FwDriveFirmware {
public:
    // The image a simulated drive takes: kMagic, then its 4-character
    // revision, then anything.
    static constexpr char kMagic[8] = {'V', 'X', 'D', 'F', 'W', 'I', 'M', 'G'};
    static constexpr size_t kRevisionOffset = sizeof kMagic;
    static constexpr size_t kRevisionSize = 4;
    static constexpr size_t kHeaderSize = kRevisionOffset + kRevisionSize;

    // An image of `size` bytes (at least the header) for `revision`.
    static std::vector<uint8_t> image(const std::string& revision, size_t size);

    // Takes `length` bytes at `offset` of the announced image. A transfer
    // that carries the whole image (offset 0, every byte) starts the image
    // anew; any other goes on where the last one ended. With `deferred` a
    // whole image waits for activate(). False when refused.
    static bool receive(ControllerModel& c, DriveModel& d, uint32_t offset, const uint8_t* data,
                        uint32_t length, bool deferred);
    // Starts the image received whole with a deferred transfer; false when
    // there is none.
    static bool activate(ControllerModel& c, DriveModel& d);
};

}  // namespace sim
