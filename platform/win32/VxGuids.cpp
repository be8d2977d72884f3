// The one definition of the class and interface GUIDs the product names
// (GUID_DEVCLASS_SCSIADAPTER, GUID_DEVINTERFACE_STORAGEPORT): the SDK headers
// only declare them unless initguid.h comes first.
// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <initguid.h>
#include <winioctl.h>
#include <devguid.h>
// clang-format on
