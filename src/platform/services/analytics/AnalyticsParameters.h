#pragma once
#include <string>
#include <utility>
#include <vector>

namespace platform {

// An event's parameters, text keys to text values, in the order they were added: the services
// receive them in that order.
using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

}  // namespace platform
