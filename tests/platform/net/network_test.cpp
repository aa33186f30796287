#include "platform/net/Network.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/Statics.h"

namespace platform {
namespace {

// Builds getifaddrs-style lists without touching the machine's interfaces.
class Interfaces {
public:
    void Add(const char* name, unsigned flags, const char* address) {
        Entry& e = _entries.emplace_back();
        e.name = name;
        e.item.ifa_flags = flags;
        if (address && inet_pton(AF_INET, address, &e.v4.sin_addr) == 1) {
            e.v4.sin_family = AF_INET;
            e.kind = 4;
        } else if (address && inet_pton(AF_INET6, address, &e.v6.sin6_addr) == 1) {
            e.v6.sin6_family = AF_INET6;
            e.kind = 6;
        } else if (address) {
            e.other.sa_family = AF_PACKET;
            e.kind = 1;
        }
    }
    const ifaddrs* List() {
        ifaddrs* next = nullptr;
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            it->item.ifa_name = it->name.data();
            it->item.ifa_addr = it->kind == 4   ? reinterpret_cast<sockaddr*>(&it->v4)
                                : it->kind == 6 ? reinterpret_cast<sockaddr*>(&it->v6)
                                : it->kind == 1 ? &it->other
                                                : nullptr;
            it->item.ifa_next = next;
            next = &it->item;
        }
        return next;
    }

private:
    struct Entry {
        std::string name;
        ifaddrs item{};
        sockaddr_in v4{};
        sockaddr_in6 v6{};
        sockaddr other{};
        int kind = 0;
    };
    std::vector<Entry> _entries;
};

constexpr unsigned kLive = IFF_UP | IFF_RUNNING;

TEST(Network, InterfacesDecideReachability) {
    struct Case {
        const char* name;
        unsigned flags;
        const char* address;  // "link" stands for a link-layer entry without a network address
        NetworkReachability expected;
    };
    const Case cases[] = {
        {"lan v4", kLive, "192.168.1.20", NetworkReachability::ViaLocalNetwork},
        {"lan v6", kLive, "2001:db8::5", NetworkReachability::ViaLocalNetwork},
        {"down", IFF_RUNNING, "192.168.1.20", NetworkReachability::Unreachable},
        {"no carrier", IFF_UP, "192.168.1.20", NetworkReachability::Unreachable},
        {"loopback flag", kLive | IFF_LOOPBACK, "10.0.0.1", NetworkReachability::Unreachable},
        {"no address", kLive, nullptr, NetworkReachability::Unreachable},
        {"link layer only", kLive, "link", NetworkReachability::Unreachable},
        {"v4 link-local", kLive, "169.254.3.4", NetworkReachability::Unreachable},
        {"v6 link-local", kLive, "fe80::1", NetworkReachability::Unreachable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Interfaces interfaces;
        interfaces.Add("lo", kLive | IFF_LOOPBACK, "127.0.0.1");
        interfaces.Add("lo", kLive | IFF_LOOPBACK, "::1");
        interfaces.Add("eth0", c.flags, c.address);
        EXPECT_EQ(Network::FromInterfaces(interfaces.List()), c.expected);
    }
    EXPECT_EQ(Network::FromInterfaces(nullptr), NetworkReachability::Unreachable);

    // One live interface among dead ones is enough.
    Interfaces mixed;
    mixed.Add("wlan0", IFF_UP, "10.1.1.1");
    mixed.Add("eth0", kLive, "link");
    mixed.Add("eth0", kLive, "10.2.2.2");
    EXPECT_EQ(Network::FromInterfaces(mixed.List()), NetworkReachability::ViaLocalNetwork);
}

TEST(Network, OverrideWinsUntilClearedOrReset) {
    Statics::ResetAll();
    // The machine itself never reports a carrier network.
    NetworkReachability machine = Network::Reachability();
    EXPECT_NE(machine, NetworkReachability::ViaMobileData);

    for (auto forced :
         {NetworkReachability::Unreachable, NetworkReachability::ViaMobileData, NetworkReachability::ViaLocalNetwork}) {
        Network::SetOverride(forced);
        EXPECT_EQ(Network::Reachability(), forced);
    }
    Network::SetOverride(std::nullopt);
    EXPECT_EQ(Network::Reachability(), machine);

    Network::SetOverride(NetworkReachability::ViaMobileData);
    Statics::ResetAll();
    EXPECT_EQ(Network::Reachability(), machine);
}

}  // namespace
}  // namespace platform
