/*
 * Registers the upgrade list as a content asset and ties its one field to content.
 */
#include "core/config/PrestigeUpgrades.h"

#include "platform/content/ContentRegistry.h"

static const bool kRegistered = platform::ContentRegistry::RegisterAsset<PrestigeUpgrades>("PrestigeUpgrades");

void PrestigeUpgrades::Describe(platform::Fields<PrestigeUpgrades>& f) {
    f.Field("upgrades", &PrestigeUpgrades::upgrades);
}
