#pragma once
#include <glm/glm.hpp>
#include <string>

#include "core/config/AdsData.h"
#include "core/currency/CurrencyType.h"
#include "core/essentials/SingletonAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/FieldsFwd.h"
#include "platform/events/Event.h"
#include "platform/time/DateTime.h"
#include "platform/tween/Ease.h"

// The game's settings asset (content/config/game.json). The instance fields are tuning values
// authored with the content and only read at run time; the static properties are the
// per-player settings and state, each over one preference key and read or written at every
// access, so the asset itself holds none of the player's state.
class GameConfig : public SingletonAsset<GameConfig> {
public:
    bool playModdedVersion = false;                // free-spending mode for testers
    std::string upgradeHaptic;                     // haptic preset name
    std::string buttonClickHaptic;                 // haptic preset name
    glm::vec2 trashSpawnTimeRange{0.0f, 0.0f};     // x min, y max, seconds
    glm::vec2 trashRewardAmountRange{0.0f, 0.0f};  // x min, y max, times earnings per second
    float gemSpawnDelay = 0.0f;
    int gemSpawnMax = 0;
    float gemRandomMoveRadius = 0.0f;
    float gemRandomMoveTime = 0.0f;
    platform::Ease gemRandomMoveEase = platform::Ease::Default;
    float gemMoveTime = 0.0f;
    platform::Ease gemMoveEase = platform::Ease::Default;
    int shopOfferSecondsOfEarnings = 1000;
    int shopOfferRoundToNearest = 100;
    std::string musicAudioMixerGroup;  // mixer group name; its mixer exposes "musicVol"
    std::string sfxMixerGroup;         // mixer group name; its mixer exposes "sfxVol"
    float audioLerpTime = 0.0f;
    platform::AudioClip* backgroundMusic = nullptr;
    platform::AudioClip* boxOpenMusic = nullptr;
    platform::AudioClip* generatorUnlockMusic = nullptr;
    platform::AudioClip* buttonNormalClick = nullptr;
    platform::AudioClip* buttonUpgradeClick = nullptr;
    std::string supportEmail;
    std::string mailSubject = "[Pellmora] Help & Support";
    AdsData adsData;
    float cameraPanSpeed = 0.0f;
    float cameraDrag = 0.0f;
    float communicationTime = 2.0f;
    float defaultCharacterSpeed = 10.0f;
    int rewardVideoMultipleTime = 5;  // minutes
    int shopSmallMultipleTime = 5;    // minutes
    int shopBigMultipleTime = 5;      // minutes
    int minimumOfflineTimeInSec = 120;
    int maxOfflineTimeInSec = 21600;
    Currency giftBoxCost;
    Currency doubleProfitCost;
    Currency fiveTimesProfitCost;
    Currency smallBoxCost;
    Currency goldBoxCost;
    // Base address of the web time service (TimeManager::SetServiceBaseUrl overrides it).
    std::string timeServiceHost = "https://worldtimeapi.org";

    static void Describe(platform::Fields<GameConfig>& f);

    // Stored settings and state.
    static bool Notifications();
    static void SetNotifications(bool value);
    static bool Sound();
    static void SetSound(bool value);
    static bool Music();
    static void SetMusic(bool value);
    static bool Vibration();
    static void SetVibration(bool value);
    static double Money();
    static void SetMoney(double value);
    static int Diamond();
    static void SetDiamond(int value);
    static int NormalBox();
    static void SetNormalBox(int value);
    static int GoldBox();
    static void SetGoldBox(int value);
    static std::string UserName();
    static void SetUserName(const std::string& value);
    // Boost ends; a boost never stored reads as ending now.
    static platform::DateTime RewardMultiplayerSeconds();
    static void SetRewardMultiplayerSeconds(const platform::DateTime& value);
    static platform::DateTime ShopSmallMultiplayerSeconds();
    static void SetShopSmallMultiplayerSeconds(const platform::DateTime& value);
    static platform::DateTime ShopBigMultiplayerSeconds();
    static void SetShopBigMultiplayerSeconds(const platform::DateTime& value);
    static bool GoldenEntrance();
    static void SetGoldenEntrance(bool value);
    static bool Janitor();
    static void SetJanitor(bool value);
    static bool EnergySaver();
    // Raises UpdateEnergySaver, also when the value did not change.
    static void SetEnergySaver(bool value);

    static platform::Event<> UpdateEnergySaver;

    static void ResetStatics();
};
