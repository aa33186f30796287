#include "app/ContentRules.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <string>

#include "core/config/CharacterSkinConfig.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/PlayerShopModel.h"
#include "core/config/PrestigeUpgrades.h"
#include "gameplay/characters/Assistant.h"
#include "gameplay/characters/Customer.h"
#include "gameplay/level/PoolManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentReader.h"
#include "platform/nav/NavSettings.h"
#include "platform/nav/NavTileBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "platform/content/ContentRegistry.h"

namespace {

using platform::ContentReader;

// Rooms, locations and upgrades are told apart on their cards, badges and bubbles by their
// pictures; a sprite without a file would be a plain square of its colour there.
void NeedPicture(const platform::Sprite* sprite, const char* field, const std::string& what, ContentReader& r) {
    auto step = r.Enter(field);
    if (!sprite || sprite->file.empty()) r.Fail(what + " needs a picture");
}

void CheckRoom(const GeneratorModel& room, ContentReader& r) {
    NeedPicture(room.generatorIcon, "generatorIcon", "a room", r);
    auto step = r.Enter("checkpointLevels");
    // The level maths walks the checkpoints and divides by their laps.
    if (room.checkpointLevels.empty()) r.Fail("a room needs at least one checkpoint");
    for (std::size_t i = 0; i < room.checkpointLevels.size(); ++i) {
        auto at = r.Enter(i);
        auto laps = r.Enter("laps");
        if (room.checkpointLevels[i].laps < 1) r.Fail("a checkpoint needs at least one lap");
    }
}

void CheckLocation(const LevelConfig& location, ContentReader& r) {
    NeedPicture(location.icon, "icon", "a location", r);
    {
        auto step = r.Enter("levelTemplate");
        if (!location.levelTemplate.Valid()) r.Fail("a location needs a template");
    }
    {
        auto step = r.Enter("generators");
        if (location.generators.empty()) r.Fail("a location needs at least one room");
        for (std::size_t i = 0; i < location.generators.size(); ++i) {
            auto at = r.Enter(i);
            if (!location.generators[i]) r.Fail("a room is missing");
        }
    }
    auto step = r.Enter("initialAssistantsCount");
    if (location.initialAssistantsCount < 1) r.Fail("a location needs at least one assistant");
}

void CheckUpgrades(const PrestigeUpgrades& upgrades, ContentReader& r) {
    auto step = r.Enter("upgrades");
    for (std::size_t i = 0; i < upgrades.upgrades.size(); ++i) {
        auto at = r.Enter(i);
        NeedPicture(upgrades.upgrades[i].upgradeIcon, "upgradeIcon", "an upgrade", r);
    }
}

void CheckLooks(const CharacterSkinConfig& skins, ContentReader& r) {
    auto step = r.Enter("characterPool");
    // Every customer and every assistant draws its look from the pool of its name: without
    // one, the location never gets that character.
    for (const char* needed : {"Customer", "Assistant"}) {
        auto named = [needed](const CharacterTypePool& pool) { return pool.characterPoolType == needed; };
        const bool found = std::any_of(skins.characterPool.begin(), skins.characterPool.end(), named);
        if (!found) r.Fail(std::string("a look pool named \"") + needed + "\" is needed");
    }
    for (std::size_t i = 0; i < skins.characterPool.size(); ++i) {
        auto at = r.Enter(i);
        const CharacterTypePool& pool = skins.characterPool[i];
        const std::pair<const char*, const std::vector<MeshProbability>*> lists[] = {
            {"maleHeadMeshes", &pool.maleHeadMeshes},
            {"femaleHeadMeshes", &pool.femaleHeadMeshes},
            {"bodyMeshes", &pool.bodyMeshes}};
        for (auto& [name, list] : lists) {
            auto field = r.Enter(name);
            if (list->empty()) r.Fail("a look pool needs at least one look");
            if (CharacterSkinConfig::GetTotalProbability(*list) <= 0.0f)
                r.Fail("the looks' probabilities add up to nothing");
            for (std::size_t k = 0; k < list->size(); ++k)
                if (!(*list)[k].mesh) {
                    auto entry = r.Enter(k);
                    r.Fail("a look needs a mesh");
                }
        }
    }
}

// The factory indexes its templates by type once sorted: every type up to the last one used
// needs exactly one template, and each template is the character its type names.
void CheckFactory(const PoolManager& factory, ContentReader& r) {
    auto step = r.Enter("poolModels");
    std::vector<int> types;
    for (std::size_t i = 0; i < factory.poolModels.size(); ++i) {
        auto at = r.Enter(i);
        const PoolModel& model = factory.poolModels[i];
        auto field = r.Enter("template");
        std::unique_ptr<platform::Node> character = model.template_.Clone();
        if (!character) r.Fail("a character needs a template");
        bool fits = model.templateType == TemplateType::Customer    ? character->Get<Customer>() != nullptr
                    : model.templateType == TemplateType::Assistant ? character->Get<Assistant>() != nullptr
                                                                    : character->Get<BaseCharacter>() != nullptr;
        if (!fits) r.Fail("the template \"" + model.template_.Id() + "\" has no character of its type on its root");
        types.push_back(static_cast<int>(model.templateType));
    }
    std::sort(types.begin(), types.end());
    for (int need : {static_cast<int>(TemplateType::Customer), static_cast<int>(TemplateType::Assistant)})
        if (!std::binary_search(types.begin(), types.end(), need))
            r.Fail("the customer and assistant templates are both needed");
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i] != static_cast<int>(i)) r.Fail("each character type needs exactly one template, in order of type");
}

void CheckGame(const GameConfig& game, ContentReader& r) {
    auto step = r.Enter("defaultCharacterSpeed");
    if (!(game.defaultCharacterSpeed > 0.0f)) r.Fail("characters need a walking speed above 0");
}

// The navigation mesh leaves out a floor wider than it holds, and the characters could walk
// nowhere on it; the default mesh settings are the ones the game plays with.
void CheckFloor(const platform::BoxCollider& box, ContentReader& r) {
    if (box.navRole != platform::BoxCollider::WalkableFloor) return;
    const platform::NavSettings settings;
    const double width = platform::NavTileBuilder(settings).TileWidth();
    const glm::vec3 scale = glm::abs(box.transform().LossyScale());
    const double tiles =
        (std::floor(box.size.x * scale.x / width) + 2.0) * (std::floor(box.size.z * scale.z / width) + 2.0);
    auto step = r.Enter("size");
    if (!(tiles <= settings.maxTiles))
        r.Fail("a walkable floor this wide spans more tiles than the navigation mesh holds (" +
               std::to_string(settings.maxTiles) + ")");
}

// Whether a mesh is one of the heads the assistants' looks draw (the boot scene's look pools).
bool IsAssistantHead(const platform::Mesh& mesh, ContentReader& r) {
    const auto* skins = r.Library().Asset<CharacterSkinConfig>("config/skins");
    for (const CharacterTypePool& pool : skins->characterPool) {
        if (pool.characterPoolType != "Assistant") continue;
        for (const auto* looks : {&pool.maleHeadMeshes, &pool.femaleHeadMeshes})
            for (const MeshProbability& look : *looks)
                if (look.mesh && look.mesh->shape == mesh.shape && look.mesh->size == mesh.size &&
                    look.mesh->colour == mesh.colour)
                    return true;
    }
    return false;
}

void CheckItem(const PlayerShopModel& item, ContentReader& r) {
    {
        // Items of one rarity look alike on their cards but for the picture.
        auto step = r.Enter("itemSprite");
        if (!item.itemSprite || item.itemSprite->file.empty()) r.Fail("a wardrobe item needs a picture");
    }
    // The player character's head is whatever its head item draws: a hat alone would float over
    // no face.
    if (item.itemType != ItemType::Head) return;
    auto step = r.Enter("itemMesh");
    if (!item.itemMesh || !IsAssistantHead(*item.itemMesh, r))
        r.Fail("a head item is worn in place of the head: its mesh needs to be an assistant's head, with the item as "
               "its parts");
}

// A sprite without a file is drawn as a rectangle of its colour; one whose file cannot be read
// would be drawn so too, without anyone asking for it.
void CheckSprite(const platform::Sprite& sprite, ContentReader& r) {
    if (sprite.file.empty()) return;
    auto step = r.Enter("file");
    const std::string problem = platform::Sprite::PictureProblem(r.Library().Root() / sprite.file);
    if (!problem.empty()) r.Fail("the picture " + sprite.file + " cannot be drawn: " + problem);
}

// The player's flags and levels are stored under keys made from content ids: a location's index,
// a room's id, an upgrade's key, a wardrobe item's id. Two ids that make one key would share one
// saved value (buying the third location would own the wardrobe item of id 2), so every key has
// one maker in the whole content.
void CheckStoredKeys(platform::ContentLibrary& library) {
    // Upgrades of one key share their flag on purpose; any other pair of ids making one key
    // would have two things read and write one saved value.
    enum class Kind { Location, Room, Upgrade, Item };
    struct Maker {
        std::string file, field;
        Kind kind;
    };
    std::map<std::string, Maker> makers;
    auto claim = [&](const std::string& key, const std::string& id, const std::string& field, Kind kind) {
        const std::string file = id + ".json";
        const auto [it, fresh] = makers.emplace(key, Maker{file, field, kind});
        if (fresh || (kind == Kind::Upgrade && it->second.kind == Kind::Upgrade)) return;
        ContentReader r(library, file);
        auto step = r.Enter(field);
        r.Fail("the stored key \"" + key + "\" is made here and by " + it->second.file + " (field \"" +
               it->second.field + "\")");
    };
    for (const auto& [id, location] : library.LoadedAssets<LevelConfig>())
        claim(location->UnlockedKey(), id, "levelIndex", Kind::Location);
    for (const auto& [id, room] : library.LoadedAssets<GeneratorModel>())
        for (const std::string& key : room->PreferenceKeys()) claim(key, id, "id", Kind::Room);
    for (const auto& [id, list] : library.LoadedAssets<PrestigeUpgrades>())
        for (std::size_t i = 0; i < list->upgrades.size(); ++i)
            claim(list->upgrades[i].UnlockedKey(), id, "upgrades[" + std::to_string(i) + "].key", Kind::Upgrade);
    for (const auto& [id, item] : library.LoadedAssets<PlayerShopModel>())
        for (const std::string& key : item->PreferenceKeys()) claim(key, id, "id", Kind::Item);
}

}  // namespace

void ContentRules::Register() {
    static const bool registered = [] {
        using platform::ContentRegistry;
        ContentRegistry::RegisterCheck<GeneratorModel>(CheckRoom);
        ContentRegistry::RegisterCheck<LevelConfig>(CheckLocation);
        ContentRegistry::RegisterCheck<PrestigeUpgrades>(CheckUpgrades);
        ContentRegistry::RegisterCheck<CharacterSkinConfig>(CheckLooks);
        ContentRegistry::RegisterCheck<PoolManager>(CheckFactory);
        ContentRegistry::RegisterCheck<GameConfig>(CheckGame);
        ContentRegistry::RegisterCheck<platform::BoxCollider>(CheckFloor);
        ContentRegistry::RegisterCheck<PlayerShopModel>(CheckItem);
        ContentRegistry::RegisterCheck<platform::Sprite>(CheckSprite);
        ContentRegistry::RegisterContentCheck(CheckStoredKeys);
        return true;
    }();
    (void)registered;
}
