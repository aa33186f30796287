#pragma once
#include <optional>

struct ifaddrs;

namespace platform {

enum class NetworkReachability {
    Unreachable,
    ViaMobileData,
    ViaLocalNetwork,
};

// Whether the device can reach the internet, as far as the device itself can tell. A desktop
// has no carrier network: it is reachable via the local network when an interface is up,
// running, not the loopback, and holds an address that is not link-local.
class Network {
public:
    // The override when one is set, otherwise the machine's interfaces as they are now.
    static NetworkReachability Reachability();
    // Lets tests and the headless engine decide; an empty value goes back to the interfaces.
    static void SetOverride(std::optional<NetworkReachability> reachability);
    // The decision over a getifaddrs list.
    static NetworkReachability FromInterfaces(const ifaddrs* list);
    static void ResetStatics();
};

}  // namespace platform
