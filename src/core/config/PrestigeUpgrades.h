#pragma once
#include <vector>

#include "core/config/UpgradeModel.h"
#include "platform/content/FieldsFwd.h"

// A location's one-time upgrades, in the order of the upgrades screen and of their application.
struct PrestigeUpgrades {
    std::vector<UpgradeModel> upgrades;

    static void Describe(platform::Fields<PrestigeUpgrades>& f);
};
