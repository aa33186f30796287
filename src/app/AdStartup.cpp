/*
 * Builds the local advert service from its content asset and the run's flags.
 */
#include "app/AdStartup.h"

#include <memory>

#include "platform/content/ContentLibrary.h"
#include "platform/services/ads/LocalAdService.h"

void InstallAdService(platform::Engine& engine, platform::ContentLibrary& content, bool headless, bool noAds) {
    // A copy, so the flags below leave the loaded asset unchanged.
    platform::LocalAdSettings settings = *content.Asset<platform::LocalAdSettings>("config/services/ads");
    if (headless) settings.closeWhenDone = true;
    if (noAds) settings.enabled = false;
    platform::AdService::Install(engine, std::make_unique<platform::LocalAdService>(settings));
}
