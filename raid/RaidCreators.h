// Fills the element factory with the creator of each element kind and the
// data factory with the firmware data access: run once, by the RAID
// manager's first request of a run.
#pragma once

void registerRaidCreators();
