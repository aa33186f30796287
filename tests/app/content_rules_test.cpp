/*
 * Breaks one thing at a time in a copy of the game's content and expects CheckAll to throw a
 * ContentError with an exact message. Each row of the table holds an edit of one JSON file and the
 * full text expected, which starts with a file and names the field at fault. Afterwards a
 * permitted kind of duplicate and the unedited source content must both pass, which shows that the
 * refusals come from the edits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ContentCopy.h"
#include "app/ContentRules.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"

namespace {

using nlohmann::json;

// The first walkable floor collider under a node.
json* FirstFloor(json& node) {
    // Looks at the node's own components before going down into its children, in document order. A
    // component without a navRole counts as having an empty one and is passed over. The result
    // points into the tree, so an edit through it changes the document; it is null when no floor
    // exists, and the floor case below relies on there being one.
    if (node.contains("components"))
        for (json& c : node["components"])
            if (c.value("navRole", "") == "WalkableFloor") return &c;
    if (node.contains("children"))
        for (json& child : node["children"])
            if (json* found = FirstFloor(child)) return found;
    return nullptr;
}

// One way to spoil the content: `what` labels the case in a failure, `file` is the path under the
// content root that `edit` changes, and `error` is the whole message, not a fragment. The file
// named in the message can be another one than the edited file.
struct Unplayable {
    const char* what;
    const char* file;
    std::function<void(json&)> edit;
    std::string error;
};

// Each edit leaves content that loads but cannot be played; the start-up check refuses it
// and says where.
TEST(ContentRulesTest, ContentThatCannotBePlayedIsRefusedAtTheCheck) {
    // Stops in the middle of the field name, so that a case can complete it: adding [0].template
    // and a quote names the first model's template, while a quote alone names the whole list.
    const std::string pool = "scenes/Main.json: node \"PoolManager\": component \"PoolManager\": field \"poolModels";
    // A fault is reported where it matters to the game: a sprite that loses its file is reported
    // at the room using it, and a changed head mesh at the item wearing it. The last rows clash
    // over stored keys, which end in IsUnlocked. A wardrobe item with id 2 makes "2IsUnlocked", as
    // does the location whose levelIndex is 2. A room puts GeneratorModel_ before its id, so an
    // upgrade with the key GeneratorModel_location2_scan meets the room location2_scan.
    const Unplayable cases[] = {
        {"a room without checkpoints", "rooms/location1/checkup.json",
         [](json& d) { d["checkpointLevels"] = json::array(); },
         "rooms/location1/checkup.json: field \"checkpointLevels\": a room needs at least one checkpoint"},
        {"a checkpoint of no laps", "rooms/location1/checkup.json",
         [](json& d) { d["checkpointLevels"][1]["laps"] = 0; },
         "rooms/location1/checkup.json: field \"checkpointLevels[1].laps\": a checkpoint needs at least one lap"},
        {"a location without template", "locations/location2.json", [](json& d) { d["levelTemplate"] = nullptr; },
         "locations/location2.json: field \"levelTemplate\": a location needs a template"},
        {"a location without rooms", "locations/location1.json", [](json& d) { d["generators"] = json::array(); },
         "locations/location1.json: field \"generators\": a location needs at least one room"},
        {"a location without assistant", "locations/location1.json", [](json& d) { d["initialAssistantsCount"] = 0; },
         "locations/location1.json: field \"initialAssistantsCount\": a location needs at least one assistant"},
        {"no look pools", "config/skins.json", [](json& d) { d["characterPool"] = json::array(); },
         "config/skins.json: field \"characterPool\": a look pool named \"Customer\" is needed"},
        {"no assistants' looks", "config/skins.json",
         [](json& d) { d["characterPool"][1]["characterPoolType"] = "Nurse"; },
         "config/skins.json: field \"characterPool\": a look pool named \"Assistant\" is needed"},
        {"an empty look pool", "config/skins.json",
         [](json& d) { d["characterPool"][0]["bodyMeshes"] = json::array(); },
         "config/skins.json: field \"characterPool[0].bodyMeshes\": a look pool needs at least one look"},
        {"looks that are never drawn", "config/skins.json",
         [](json& d) {
             // Every look in the list has to go to 0, because the expected message is about the
             // sum of the probabilities and not about a single look.
             for (json& look : d["characterPool"][1]["maleHeadMeshes"]) look["probability"] = 0;
         },
         "config/skins.json: field \"characterPool[1].maleHeadMeshes\": the looks' probabilities add up to nothing"},
        {"a look without mesh", "config/skins.json",
         [](json& d) { d["characterPool"][0]["femaleHeadMeshes"][2]["mesh"] = nullptr; },
         "config/skins.json: field \"characterPool[0].femaleHeadMeshes[2]\": a look needs a mesh"},
        {"characters that stand still", "config/game.json", [](json& d) { d["defaultCharacterSpeed"] = 0; },
         "config/game.json: field \"defaultCharacterSpeed\": characters need a walking speed above 0"},
        {"a backwards walking speed", "config/game.json", [](json& d) { d["defaultCharacterSpeed"] = -3.5; },
         "config/game.json: field \"defaultCharacterSpeed\": characters need a walking speed above 0"},
        {"a character template without components", "templates/characters/customer.json",
         [](json& d) { d.erase("components"); },
         pool + "[0].template\": the template \"characters/customer\" has no character of its type on its root"},
        {"a floor a million metres wide", "templates/locations/location1.json",
         [](json& d) {
             (*FirstFloor(d))["size"] = {1e6, 1, 1e6};
         },
         "templates/locations/location1.json: node \"Location1/Building/Street\": component \"BoxCollider\": field "
         "\"size\": "
         "a walkable floor this wide spans more tiles than the navigation mesh holds (1024)"},
        {"an item without a picture", "shop/items/misc_wand.json", [](json& d) { d.erase("itemSprite"); },
         "shop/items/misc_wand.json: field \"itemSprite\": a wardrobe item needs a picture"},
        {"a room without a picture", "sprites/rooms/location1_dental.json", [](json& d) { d.erase("file"); },
         "rooms/location1/dental.json: field \"generatorIcon\": a room needs a picture"},
        {"a location without a picture", "locations/location3.json", [](json& d) { d.erase("icon"); },
         "locations/location3.json: field \"icon\": a location needs a picture"},
        {"an upgrade without a picture", "upgrades/location2.json",
         [](json& d) { d["upgrades"][4]["upgradeIcon"] = nullptr; },
         "upgrades/location2.json: field \"upgrades[4].upgradeIcon\": an upgrade needs a picture"},
        {"a cap that is only a cap", "shop/meshes/head_cap.json",
         [](json& d) {
             // The mesh stays a valid shape with a size, so it still loads; what it loses is the
             // assistant's head with the cap among its parts, which the rule for head items asks
             // for.
             d["shape"] = "cylinder";
             d["size"] = {1.9, 0.5, 1.9};
             d.erase("parts");
         },
         "shop/items/head_cap.json: field \"itemMesh\": a head item is worn in place of the head: its mesh needs to be "
         "an "
         "assistant's head, with the item as its parts"},
        {"a picture that is not one", "sprites/items/misc_wand.json",
         [](json& d) { d["file"] = "sprites/items/misc_wand.json"; },
         "sprites/items/misc_wand.json: field \"file\": the picture sprites/items/misc_wand.json cannot be drawn: it "
         "is not a "
         "PNG picture"},
        {"a picture that is missing", "sprites/ui/money.json", [](json& d) { d["file"] = "sprites/ui/coin.png"; },
         "sprites/ui/money.json: field \"file\": the picture sprites/ui/coin.png cannot be drawn: there is no such "
         "file"},
        {"no assistant template", "scenes/Main.json",
         [](json& d) { d["roots"][1]["components"][0]["poolModels"].erase(1); },
         pool + "\": the customer and assistant templates are both needed"},
        // Two ids that make one stored key would share one saved value.
        {"a wardrobe item of a location's index", "shop/items/misc_wand.json", [](json& d) { d["id"] = 2; },
         "shop/items/misc_wand.json: field \"id\": the stored key \"2IsUnlocked\" is made here and by "
         "locations/location3.json (field \"levelIndex\")"},
        {"an upgrade keyed as a room", "upgrades/location1.json",
         [](json& d) { d["upgrades"][0]["key"] = "GeneratorModel_location2_scan"; },
         "upgrades/location1.json: field \"upgrades[0].key\": the stored key "
         "\"GeneratorModel_location2_scanIsUnlocked\" is made here and by rooms/location2/scan.json (field \"id\")"},
        {"two rooms of one id", "rooms/location3/mri.json", [](json& d) { d["id"] = "location1_xray"; },
         "rooms/location3/mri.json: field \"id\": the stored key \"GeneratorModel_location1_xrayIsUnlocked\" is "
         "made here and by rooms/location1/xray.json (field \"id\")"},
    };
    // Comes before the first CheckAll, as in the mutation test, so the game's own rules are in
    // place for every library below.
    ContentRules::Register();
    for (const Unplayable& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps the edits apart; otherwise an earlier fault could be
        // the one reported. The edit is made before the library is created, so the library can
        // only meet the changed file.
        ContentCopy content("rules");
        content.Edit(c.file, c.edit);
        platform::ContentLibrary library(content.Root());
        try {
            library.CheckAll();
            // Reached only when CheckAll returns normally. An exception of another type is not
            // caught here and fails the whole test.
            ADD_FAILURE() << "accepted";
        } catch (const platform::ContentError& e) {
            // The expected side is a std::string, so the texts are compared and not two pointers.
            // Any change to a rule's wording has to be made in the table too.
            EXPECT_EQ(e.what(), c.error);
        }
    }
    // Upgrades that share a key share one flag: that is allowed.
    ContentCopy shared("rules");
    // Gives the fourth upgrade the key location2_upgrade1. Unlike the clashes in the table, which
    // are between different kinds of content or two rooms, this one is between upgrades.
    shared.Edit("upgrades/location2.json", [](json& d) { d["upgrades"][3]["key"] = "location2_upgrade1"; });
    platform::ContentLibrary sharing(shared.Root());
    EXPECT_NO_THROW(sharing.CheckAll()) << "two upgrades of one key";
    // Reads the source folder directly, since nothing is edited. If it broke a rule by itself, the
    // cases above could report that fault instead of their own.
    platform::ContentLibrary shipped(PELLMORA_SOURCE_CONTENT_DIR);
    EXPECT_NO_THROW(shipped.CheckAll()) << "the game's own content keeps every rule";
}

}  // namespace
