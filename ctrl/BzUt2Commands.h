// The storage library's packet types, commands and status words: what the
// program sends and what the library (the simulated host's stand-in, too)
// answers. Both sides of the seam use these names; the layouts of the data
// blocks are written on each side on its own.
#pragma once

#include <cstdint>

// Packet types.
constexpr uint8_t kBzUt2TypeGeneral = 0;
constexpr uint8_t kBzUt2TypeControllerInfo = 1;
constexpr uint8_t kBzUt2TypeFlashCard = 10;
// Commands of this type go to one controller, named in the packet: the host
// SSD cache of that controller's host.
constexpr uint8_t kBzUt2TypeController = 11;

// Commands of the general type.
constexpr uint8_t kBzUt2CmdInitialize = 0;
constexpr uint8_t kBzUt2CmdControllerList = 3;  // the same list, as the flash-card listing asks for it
constexpr uint8_t kBzUt2CmdListControllers = 10;
// Of the controller-information type.
constexpr uint8_t kBzUt2CmdControllerInfo = 0;
// Of the flash-card type.
constexpr uint8_t kBzUt2CmdCardStatus = 2;

// Host-cache commands (type 11).
constexpr uint8_t kQsxCmdListCacheDevices = 1;
constexpr uint8_t kQsxCmdListVirtualDrives = 2;
constexpr uint8_t kQsxCmdConfigInfo = 3;
constexpr uint8_t kQsxCmdClearConfig = 5;
constexpr uint8_t kQsxCmdAddCacheDevice = 6;
constexpr uint8_t kQsxCmdRemoveCacheDevice = 7;
constexpr uint8_t kQsxCmdAddVirtualDrive = 8;
constexpr uint8_t kQsxCmdRemoveVirtualDrive = 9;
constexpr uint8_t kQsxCmdPerfStats = 10;
constexpr uint8_t kQsxCmdOnlineVirtualDrive = 12;

// Status words of the host-cache commands besides 0.
constexpr uint32_t kQsxDriverNotLoaded = 0x6001;
constexpr uint32_t kQsxNoCacheGroup = 0x6002;
constexpr uint32_t kQsxNoCacheDevice = 0x6003;
constexpr uint32_t kQsxVdNotConfigured = 0x6007;
constexpr uint32_t kQsxAlreadyConfigured = 0x6008;
constexpr uint32_t kQsxLimitReached = 0x6009;
constexpr uint32_t kQsxDeviceBusy = 0x600B;
constexpr uint32_t kQsxNotConfigured = 0x600E;
constexpr uint32_t kQsxVdsConfigured = 0x600F;
constexpr uint32_t kQsxDriverUnreachable = 0x800A;
constexpr uint32_t kQsxDeviceNotValid = 0x8019;

// A controller-information answer whose device id is this one is a flash card.
constexpr uint16_t kBzUt2FlashCardDeviceId = 0x7E;
