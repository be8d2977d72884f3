#include "cli/VexaroCleaner.h"

VexaroCleaner::~VexaroCleaner() {
    // Controller management releases its process-wide list of supported
    // controller ids here, once it exists in the program.
}
