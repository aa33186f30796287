#pragma once
#include <string>

namespace platform {

// Remote configuration: named text values that arrive some time after start-up. The first
// analytics service provides them; the advert settings read them.
class RemoteValues {
public:
    virtual ~RemoteValues() = default;
    // Whether the remote configuration has arrived (it may never do).
    virtual bool IsRemoteConfigReady() const = 0;
    // The value of a key, or the default when the configuration lacks it or has not arrived.
    virtual std::string GetRemoteValue(const std::string& key, const std::string& defaultValue) const = 0;
};

}  // namespace platform
