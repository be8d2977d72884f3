// The local host's name and address through the sockets layer, which the
// caller has started (WSAStartup) before asking.
#include <ws2tcpip.h>

#include <cstring>

#include "platform/VxSystem.h"

int VxGetHostName(char* name, int nameLength) {
    if (name == nullptr || nameLength <= 0) return -1;
    return gethostname(name, nameLength) == 0 ? 0 : -1;
}

BOOL VxGetHostIPv4(const char* name, DWORD* address) {
    if (name == nullptr || address == nullptr) return FALSE;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) return FALSE;
    BOOL ok = FALSE;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        if (a->ai_family != AF_INET || a->ai_addr == nullptr || a->ai_addrlen < sizeof(sockaddr_in)) continue;
        sockaddr_in ipv4{};
        std::memcpy(&ipv4, a->ai_addr, sizeof ipv4);
        *address = ipv4.sin_addr.s_addr;  // already in network byte order
        ok = TRUE;
        break;
    }
    freeaddrinfo(found);
    return ok;
}
