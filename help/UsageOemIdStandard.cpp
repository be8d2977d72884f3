// Interim: the OEM id usage printers follow while the version and help
// processor is not linked in. Every printer then shows the standard edition.
// Removed when that processor defines usageOemId from its own OEM id.
#include "help/UsagePrinter.h"

uint8_t usageOemId(const AppVersionCp*) { return 1; }
