/*
 * Ties a button's click to a sound and a haptic: creation subscribes the handler, and each click
 * reads the player's two switches again, so a changed setting holds from the next click.
 */
#include "core/audio/ButtonClickSound.h"

#include <stdexcept>

#include "core/audio/AudioManager.h"
#include "core/config/GameConfig.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<ButtonClickSound>("ButtonClickSound");

void ButtonClickSound::PlayClickSound() {
    GameConfig* config = GameConfig::Instance();
    // The config supplies both effects, so its absence is an error even with sound and vibration
    // switched off.
    if (!config) throw std::logic_error("ButtonClickSound needs the GameConfig asset");
    if (GameConfig::Sound()) AudioManager::PlayClip(config->buttonNormalClick);
    if (GameConfig::Vibration()) platform::Haptics::Play(config->buttonClickHaptic);
}

void ButtonClickSound::OnCreate() {
    if (auto* button = node().Get<platform::Button>()) button->onClick.Add(&PlayClickSound, this);
}
