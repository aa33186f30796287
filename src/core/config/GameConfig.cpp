/*
 * Joins two kinds of settings: values authored in the asset, bound to their names by Describe, and
 * the player's saved state, reached through static accessors over PrefsUtility. The accessors keep
 * no copy, so each getter asks the store again and passes the default for a value that was never
 * stored. Saved moments also depend on TimeManager, whose clock supplies their default. Changing
 * the energy saver is the one setter that also raises an event.
 */
#include "core/config/GameConfig.h"

#include <cmath>

#include <stdexcept>

#include "core/clock/TimeManager.h"
#include "core/currency/CurrencyManager.h"
#include "core/prefs/PrefsUtility.h"
#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"

// Carries no value: a listener reads EnergySaver() to learn the new state.
platform::Event<> GameConfig::UpdateEnergySaver;

// Nothing reads these constants; they exist so that their initialisers make the registration calls
// during static initialisation.
static const bool kStatics = platform::Statics::Register(&GameConfig::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterAsset<GameConfig>("GameConfig");

// The fly-in eases are authored by name.
static const bool kEaseNames = platform::ContentRegistry::RegisterEnum<platform::Ease>({
    {"Default", static_cast<int>(platform::Ease::Default)},
    {"Linear", static_cast<int>(platform::Ease::Linear)},
    {"InSine", static_cast<int>(platform::Ease::InSine)},
    {"OutSine", static_cast<int>(platform::Ease::OutSine)},
    {"InOutSine", static_cast<int>(platform::Ease::InOutSine)},
    {"InQuad", static_cast<int>(platform::Ease::InQuad)},
    {"OutQuad", static_cast<int>(platform::Ease::OutQuad)},
    {"InOutQuad", static_cast<int>(platform::Ease::InOutQuad)},
    {"InCubic", static_cast<int>(platform::Ease::InCubic)},
    {"OutCubic", static_cast<int>(platform::Ease::OutCubic)},
    {"InOutCubic", static_cast<int>(platform::Ease::InOutCubic)},
    {"InQuart", static_cast<int>(platform::Ease::InQuart)},
    {"OutQuart", static_cast<int>(platform::Ease::OutQuart)},
    {"InOutQuart", static_cast<int>(platform::Ease::InOutQuart)},
    {"InQuint", static_cast<int>(platform::Ease::InQuint)},
    {"OutQuint", static_cast<int>(platform::Ease::OutQuint)},
    {"InOutQuint", static_cast<int>(platform::Ease::InOutQuint)},
    {"InExpo", static_cast<int>(platform::Ease::InExpo)},
    {"OutExpo", static_cast<int>(platform::Ease::OutExpo)},
    {"InOutExpo", static_cast<int>(platform::Ease::InOutExpo)},
    {"InCirc", static_cast<int>(platform::Ease::InCirc)},
    {"OutCirc", static_cast<int>(platform::Ease::OutCirc)},
    {"InOutCirc", static_cast<int>(platform::Ease::InOutCirc)},
    {"InBack", static_cast<int>(platform::Ease::InBack)},
    {"OutBack", static_cast<int>(platform::Ease::OutBack)},
    {"InOutBack", static_cast<int>(platform::Ease::InOutBack)},
    {"InElastic", static_cast<int>(platform::Ease::InElastic)},
    {"OutElastic", static_cast<int>(platform::Ease::OutElastic)},
    {"InOutElastic", static_cast<int>(platform::Ease::InOutElastic)},
    {"InBounce", static_cast<int>(platform::Ease::InBounce)},
    {"OutBounce", static_cast<int>(platform::Ease::OutBounce)},
    {"InOutBounce", static_cast<int>(platform::Ease::InOutBounce)},
});

// Only authored values are bound here. The player's own state, such as money, boxes and switches,
// lives in the preferences store, so a new saved setting needs an accessor pair below and no line
// in this list.
void GameConfig::Describe(platform::Fields<GameConfig>& f) {
    f.Field("playModdedVersion", &GameConfig::playModdedVersion);
    f.Field("upgradeHaptic", &GameConfig::upgradeHaptic);
    f.Field("buttonClickHaptic", &GameConfig::buttonClickHaptic);
    f.Field("trashSpawnTimeRange", &GameConfig::trashSpawnTimeRange);
    f.Field("trashRewardAmountRange", &GameConfig::trashRewardAmountRange);
    f.Field("gemSpawnDelay", &GameConfig::gemSpawnDelay);
    f.Field("gemSpawnMax", &GameConfig::gemSpawnMax);
    f.Field("gemRandomMoveRadius", &GameConfig::gemRandomMoveRadius);
    f.Field("gemRandomMoveTime", &GameConfig::gemRandomMoveTime);
    // Authored as text such as "OutQuad", so an ease can be used here only if kEaseNames lists it.
    f.Field("gemRandomMoveEase", &GameConfig::gemRandomMoveEase);
    f.Field("gemMoveTime", &GameConfig::gemMoveTime);
    f.Field("gemMoveEase", &GameConfig::gemMoveEase);
    f.Field("shopOfferSecondsOfEarnings", &GameConfig::shopOfferSecondsOfEarnings);
    f.Field("shopOfferRoundToNearest", &GameConfig::shopOfferRoundToNearest);
    f.Field("musicAudioMixerGroup", &GameConfig::musicAudioMixerGroup);
    f.Field("sfxMixerGroup", &GameConfig::sfxMixerGroup);
    f.Field("audioLerpTime", &GameConfig::audioLerpTime);
    f.Field("backgroundMusic", &GameConfig::backgroundMusic);
    f.Field("boxOpenMusic", &GameConfig::boxOpenMusic);
    f.Field("generatorUnlockMusic", &GameConfig::generatorUnlockMusic);
    f.Field("buttonNormalClick", &GameConfig::buttonNormalClick);
    f.Field("buttonUpgradeClick", &GameConfig::buttonUpgradeClick);
    f.Field("supportEmail", &GameConfig::supportEmail);
    f.Field("mailSubject", &GameConfig::mailSubject);
    // A nested record whose member names come from AdsData::Describe. AdsData::SetData can
    // overwrite its values after loading.
    f.Field("adsData", &GameConfig::adsData);
    f.Field("cameraPanSpeed", &GameConfig::cameraPanSpeed);
    f.Field("cameraDrag", &GameConfig::cameraDrag);
    f.Field("communicationTime", &GameConfig::communicationTime);
    f.Field("defaultCharacterSpeed", &GameConfig::defaultCharacterSpeed);
    f.Field("rewardVideoMultipleTime", &GameConfig::rewardVideoMultipleTime);
    f.Field("shopSmallMultipleTime", &GameConfig::shopSmallMultipleTime);
    f.Field("shopBigMultipleTime", &GameConfig::shopBigMultipleTime);
    f.Field("minimumOfflineTimeInSec", &GameConfig::minimumOfflineTimeInSec);
    f.Field("maxOfflineTimeInSec", &GameConfig::maxOfflineTimeInSec);
    f.Field("giftBoxCost", &GameConfig::giftBoxCost);
    f.Field("doubleProfitCost", &GameConfig::doubleProfitCost);
    f.Field("fiveTimesProfitCost", &GameConfig::fiveTimesProfitCost);
    f.Field("smallBoxCost", &GameConfig::smallBoxCost);
    f.Field("goldBoxCost", &GameConfig::goldBoxCost);
    // TimeManager::APIUrl uses this when no override is set; left empty, it gives way to the
    // address built into TimeManager. Trailing slashes are removed there.
    f.Field("timeServiceHost", &GameConfig::timeServiceHost);
}

// Assigning a fresh event drops the subscribers, so a listener from before the reset is not called
// after it. Saved settings are not touched.
void GameConfig::ResetStatics() { UpdateEnergySaver = platform::Event<>(); }

// A moment never stored, or one that cannot be read, reads as the game clock's present.
static platform::DateTime ReadMoment(const std::string& key) {
    // With the present as the default, a caller that compares an unset moment with the game clock
    // sees a gap of zero, not the huge one an empty date would give. It is the game clock, not the
    // device's, so both sides of the comparison come from the same source.
    return PrefsUtility::GetMoment(key, TimeManager::CurrentTime());
}

// Uses the same moment format as ReadMoment; storing one of these keys in another way could leave
// it unreadable there.
static void WriteMoment(const std::string& key, const platform::DateTime& value) {
    PrefsUtility::SetMoment(key, value);
}

// Notifications, sound, music and vibration are on until the player stores something else. The key
// strings identify saved data: renaming one here makes existing players fall back to the default.
bool GameConfig::Notifications() { return PrefsUtility::GetBool("Notifications", true); }
void GameConfig::SetNotifications(bool value) { PrefsUtility::SetBool("Notifications", value); }
bool GameConfig::Sound() { return PrefsUtility::GetBool("Sound", true); }
void GameConfig::SetSound(bool value) { PrefsUtility::SetBool("Sound", value); }
bool GameConfig::Music() { return PrefsUtility::GetBool("Music", true); }
void GameConfig::SetMusic(bool value) { PrefsUtility::SetBool("Music", value); }
bool GameConfig::Vibration() { return PrefsUtility::GetBool("Vibration", true); }
void GameConfig::SetVibration(bool value) { PrefsUtility::SetBool("Vibration", value); }
// The check is made on reading, so it also covers a balance saved in an earlier session. An
// infinite or NaN value is handed to Quarantine and this call answers 0; a negative balance is
// finite and is returned as it is.
double GameConfig::Money() {
    const double money = PrefsUtility::GetDouble("Money", 0.0);
    if (std::isfinite(money)) return money;
    // Nothing can be bought or earned against an infinite or NaN balance.
    PrefsUtility::Quarantine("Money", "a balance that is not a finite number");
    return 0.0;
}
void GameConfig::SetMoney(double value) { PrefsUtility::SetDouble("Money", value); }
int GameConfig::Diamond() { return PrefsUtility::GetInt("Diamond", 0); }
void GameConfig::SetDiamond(int value) { PrefsUtility::SetInt("Diamond", value); }
// A new player starts with one regular box and no gold box. The default applies only while no
// count is stored, so using up that first box has to store 0; removing the key would bring the box
// back.
int GameConfig::NormalBox() { return PrefsUtility::GetInt("NormalBox", 1); }
void GameConfig::SetNormalBox(int value) { PrefsUtility::SetInt("NormalBox", value); }
int GameConfig::GoldBox() { return PrefsUtility::GetInt("GoldBox", 0); }
void GameConfig::SetGoldBox(int value) { PrefsUtility::SetInt("GoldBox", value); }
std::string GameConfig::UserName() { return PrefsUtility::GetString("UserName", ""); }
void GameConfig::SetUserName(const std::string& value) { PrefsUtility::SetString("UserName", value); }

// Despite the word Seconds in their names, this accessor pair and the two below hold a point in
// time, not a number of seconds. Each has its own key, so setting one moment leaves the others
// alone.
platform::DateTime GameConfig::RewardMultiplayerSeconds() { return ReadMoment("RewardMultiplayerSeconds"); }
void GameConfig::SetRewardMultiplayerSeconds(const platform::DateTime& value) {
    WriteMoment("RewardMultiplayerSeconds", value);
}
platform::DateTime GameConfig::ShopSmallMultiplayerSeconds() { return ReadMoment("ShopSmallMultiplayerSeconds"); }
void GameConfig::SetShopSmallMultiplayerSeconds(const platform::DateTime& value) {
    WriteMoment("ShopSmallMultiplayerSeconds", value);
}
platform::DateTime GameConfig::ShopBigMultiplayerSeconds() { return ReadMoment("ShopBigMultiplayerSeconds"); }
void GameConfig::SetShopBigMultiplayerSeconds(const platform::DateTime& value) {
    WriteMoment("ShopBigMultiplayerSeconds", value);
}

// These three flags are off until something stores true.
bool GameConfig::GoldenEntrance() { return PrefsUtility::GetBool("GoldenEntrance", false); }
void GameConfig::SetGoldenEntrance(bool value) { PrefsUtility::SetBool("GoldenEntrance", value); }
bool GameConfig::Janitor() { return PrefsUtility::GetBool("Janitor", false); }
void GameConfig::SetJanitor(bool value) { PrefsUtility::SetBool("Janitor", value); }
bool GameConfig::EnergySaver() { return PrefsUtility::GetBool("EnergySaver", false); }
void GameConfig::SetEnergySaver(bool value) {
    // Stored before the event is raised, so a listener that calls EnergySaver() gets the new
    // value; in the other order it would read the old one.
    PrefsUtility::SetBool("EnergySaver", value);
    // Raised on every call, even when the value did not change, so listeners must cope with
    // repeats.
    UpdateEnergySaver.Invoke();
}
