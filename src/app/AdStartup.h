#pragma once

namespace platform {
class ContentLibrary;
class Engine;
}  // namespace platform

// Puts the local advert service on the engine with its authored settings. A headless run has
// nobody to tap the close button, so its adverts close themselves; `noAds` turns adverts off,
// so that every show fails.
void InstallAdService(platform::Engine& engine, platform::ContentLibrary& content, bool headless, bool noAds);
