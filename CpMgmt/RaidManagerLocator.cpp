/*
 * Keeps one process-wide locator pointer; installing another replaces it without deleting the old
 * one.
 */
#include "CpMgmt/RaidManagerLocator.h"

namespace {
RaidManagerLocator* gLocator = nullptr;
}

RaidManagerLocator* RaidManagerLocator::installed() { return gLocator; }

void RaidManagerLocator::install(RaidManagerLocator* locator) { gLocator = locator; }
