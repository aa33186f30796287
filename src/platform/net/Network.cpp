/*
 * Decides reachability from an override if one is set, else from the first live, non-loopback
 * interface that holds a routable address. Without an override, Reachability takes a fresh
 * interface list on each call, hands it to FromInterfaces and frees it afterwards. No packet is
 * sent, so a yes means a usable address, not an answering internet.
 */
#include "platform/net/Network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/core/Statics.h"

namespace platform {

namespace {
std::optional<NetworkReachability> gOverride;
const bool kStatics = Statics::Register(&Network::ResetStatics);

// A link-local address is what an interface gives itself when no network answered it.
bool IsRoutableAddress(const sockaddr* address) {
    // getifaddrs may list an interface with a null address.
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        auto v4 = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        return (v4 & 0xFFFF0000u) != 0xA9FE0000u;  // 169.254.0.0/16
    }
    if (address->sa_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        return !IN6_IS_ADDR_LINKLOCAL(&v6) && !IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;  // link-layer entries (AF_PACKET) carry no network address
}
}  // namespace

NetworkReachability Network::Reachability() {
    if (gOverride) return *gOverride;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::Unreachable;
    NetworkReachability reachability = FromInterfaces(list);
    freeifaddrs(list);
    return reachability;
}

NetworkReachability Network::FromInterfaces(const ifaddrs* list) {
    constexpr unsigned kLive = IFF_UP | IFF_RUNNING;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Both flags must be set: an interface can be up yet not running.
        if ((entry->ifa_flags & kLive) != kLive || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        if (IsRoutableAddress(entry->ifa_addr)) return NetworkReachability::ViaLocalNetwork;
    }
    return NetworkReachability::Unreachable;
}

void Network::SetOverride(std::optional<NetworkReachability> reachability) { gOverride = reachability; }

void Network::ResetStatics() { gOverride.reset(); }

}  // namespace platform
