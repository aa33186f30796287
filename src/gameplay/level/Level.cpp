/*
 * Runs one location from its first frame. SpawnLoop prepares the rooms, has the walkable area
 * scanned, creates the starting characters and then repeats a pass that rebuilds the room pool,
 * tops up the staff and customers and releases one idle customer. Apart from it, each late update
 * matches a free assistant with a waiting customer or books a bed, working on the same customer
 * and assistant lists. The investor and the litter run on timers of their own. Missing essentials,
 * such as an empty area list, end the set-up with a logic_error.
 */
#include "gameplay/level/Level.h"

#include <stdexcept>
#include <string>

#include "core/config/CharacterSkinConfig.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/config/ShopData.h"
#include "core/currency/CurrencyManager.h"
#include "core/essentials/Utils.h"
#include "gameplay/characters/Assistant.h"
#include "gameplay/characters/Customer.h"
#include "gameplay/characters/Janitor.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/input/ColliderButton.h"
#include "gameplay/level/FrontDesk.h"
#include "gameplay/level/PoolManager.h"
#include "gameplay/level/Trash.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/content/ContentRegistry.h"
#include "platform/nav/NavMesh.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/ViewManager.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/ViewId.h"

static const bool kRegistered = platform::ContentRegistry::RegisterComponent<Level>("Level");

namespace {

using AreaList = std::vector<platform::Ref<platform::Collider>>;

// The area first, then the point inside it: two separate draws.
glm::vec3 RandomPointOf(const AreaList& areas, const char* what) {
    if (areas.empty()) throw std::logic_error(std::string("The location has no ") + what + " area.");
    // The upper end is exclusive: three areas give an index from 0 to 2.
    const int index = platform::Random::Current().Range(0, static_cast<int>(areas.size()));
    const platform::Ref<platform::Collider>& area = areas[static_cast<std::size_t>(index)];
    if (!area) throw std::logic_error(std::string("A ") + what + " area of the location is missing.");
    // Only the bounds are handed on, so the exact shape of the collider plays no part in the draw.
    return Utils::GetRandomPointInCollider(area->WorldBounds());
}

Skin::Look DrawLook(const char* poolType) {
    // The first pool with a matching name wins. The config must have been published by the boot
    // scene before this runs.
    for (const CharacterTypePool& pool : CharacterSkinConfig::Instance()->characterPool)
        if (pool.characterPoolType == poolType) return pool.GetCharacter();
    throw std::logic_error(std::string("No look pool named \"") + poolType + "\".");
}

// The scene's single instances that the set-up cannot do without: missing, they end it there.
template <class T>
T& Require(T* instance, const char* what) {
    if (!instance) throw std::logic_error(std::string("There is no ") + what + ".");
    return *instance;
}

template <class T>
T* SpawnCharacter(TemplateType type) {
    platform::Transform* spawned = Require(PoolManager::instance.Get(), "character factory").Spawn(type);
    // A failed spawn and a spawned object without the expected component end in the same error
    // below.
    T* character = spawned ? spawned->node().Get<T>() : nullptr;
    if (!character)
        throw std::logic_error(std::string("The character factory made no ") +
                               (type == TemplateType::Customer ? "customer" : "assistant") + ".");
    return character;
}

template <class T>
std::vector<platform::Ref<T>> AllUnder(platform::Node& root, const char* child) {
    // A missing child gives an empty list, not an error; for the areas the error comes later, when
    // a point is drawn.
    std::vector<platform::Ref<T>> out;
    if (platform::Node* node = root.Find(child))
        for (T* found : node->FindAllInTree<T>(true)) out.emplace_back(found);
    return out;
}

}  // namespace

double Level::EarningsPerSeconds() const {
    double sum = 0.0;
    // A model with production 100, time 4 and 2 beds adds 100 / 4 * 2 = 50; alone it makes the
    // result 12.5 after the factor below. The time is a divisor and must not be zero.
    for (const GeneratorModel* model : levelConfig->generators)
        sum += model->currentProduction / static_cast<double>(model->currentTime) *
               static_cast<double>(model->currentBeds);
    return 0.25 * sum;
}

platform::Ref<TreatmentRoom> Level::GetAvailableTreatmentRoom() const {
    // Drawn from a copy: the pool itself belongs to the pass that rebuilds it.
    const std::vector<platform::Ref<TreatmentRoom>> pool = _selectionPool;
    // Empty before the first pass of SpawnLoop and while no unlocked room has a bed, so callers
    // must expect an empty reference. A room in the pool may still have all its beds taken.
    if (pool.empty()) return {};
    return Utils::GetRandomItem(pool);
}

glm::vec3 Level::GetExitPoint() const { return RandomPointOf(customerExitPoints, "customer exit"); }

glm::vec3 Level::GetAssistantDefaultPoint() const { return RandomPointOf(assistantExitPoints, "assistant"); }

glm::vec3 Level::GetEntryPoint() const { return RandomPointOf(customerEntryPoints, "customer entry"); }

void Level::SpawnCustomer() {
    Customer* customer = SpawnCharacter<Customer>(TemplateType::Customer);
    // Invisible until it is released.
    customer->transform().SetLocalScale(glm::vec3(0.0f));
    customer->transform().SetPosition(GetEntryPoint());
    customer->characterSkin->SetSkin(DrawLook("Customer"), false);
    customer->level = this;
    // Listed last: if the entry point or the look cannot be drawn, the exception leaves no
    // half-prepared customer for the loop and the dispatcher to pick up.
    customers.emplace_back(customer);
}

Assistant* Level::SpawnAssistant() {
    Assistant* assistant = SpawnCharacter<Assistant>(TemplateType::Assistant);
    assistant->transform().SetPosition(GetAssistantDefaultPoint());
    assistant->characterSkin->SetSkin(DrawLook("Assistant"), false);
    assistant->level = this;
    assistants.emplace_back(assistant);
    // Returned so that the set-up can open the starting assistants' boxes; the running loop
    // ignores it.
    return assistant;
}

platform::Routine Level::ScanGraphAsync() {
    platform::NavMesh& nav = platform::NavMesh::Current();
    // A scan already under way is not joined: the routine ends at once and its caller goes on.
    if (nav.IsScanning()) co_return;
    const std::shared_ptr<const platform::NavScanProgress> scan = nav.ScanAsync();
    while (!scan->isDone) co_await platform::Wait::NextFrame();
}

platform::Routine Level::SpawnLoop() {
    GameManager::GameReset.Add([this] { OnReset(); }, this);
    // The level's states and the models' stats are worked out before the rooms are set up and
    // before the customer and assistant counts are read below.
    levelConfig->CalculateLevelStates();
    for (GeneratorModel* model : levelConfig->generators) model->CalculateStats();
    for (const platform::Ref<TreatmentRoom>& room : treatmentRooms) room->InitRoom();

    co_await platform::Wait::NextFrame();
    co_await ScanGraphAsync();

    // Zero means that no listener was added yet. Removing the old one first keeps a repeated
    // set-up from opening the investor's view twice per click.
    if (_investorListenerId != 0) investorButton->onClick.Remove(_investorListenerId);
    _investorListenerId = investorButton->onClick.Add(&Level::OnInvestorClick, this);
    // Besides hiding the investor, this starts the wait for the first appearance.
    HideInvestor();
    SetJanitorState();

    for (int i = 0; i < levelConfig->currentCustomersCount; ++i) SpawnCustomer();
    // The count is a float and a fraction rounds up: 2.5 lets i run over 0, 1 and 2 and makes
    // three assistants. The top-up test in the loop agrees, since 2.5 is not greater than 3.
    for (int i = 0; static_cast<float>(i) < levelConfig->currentAssistantCount; ++i) {
        const platform::Ref<Assistant> assistant = SpawnAssistant();
        platform::Tweens::CallAfter(0.1f, [assistant] {
            // The assistant may be destroyed within the delay, hence the test.
            if (assistant) assistant->OnBoxButtonClicked(false);
        });
    }
    // The first assistant becomes the player's, and front() on an empty vector would be undefined
    // behaviour.
    if (assistants.empty()) throw std::logic_error("The location has no assistant for the player.");

    ShopData& shopData = Require(Require(GameManager::instance, "game manager").shopData, "wardrobe data");
    // The flag and the stats are set before the data is handed to the player's assistant, so
    // SetPlayerData finds them ready.
    shopData.isPlayer = true;
    shopData.CalculatePlayerStats();
    assistants.front()->SetPlayerData(&shopData);

    Require(GameHUD::Instance, "HUD").Show();
    ArmTrashTimer();

    std::vector<platform::Ref<Customer>> idle;
    while (true) {
        // Each unlocked room goes in once per bed, which weights the draw: beside a room with one
        // bed, a room with three is drawn three times out of four.
        _selectionPool.clear();
        for (const platform::Ref<TreatmentRoom>& room : treatmentRooms)
            if (room->generatorModel->IsUnlocked())
                for (int bed = 0; bed < room->generatorModel->currentBeds; ++bed) _selectionPool.push_back(room);

        // At most one customer and one assistant are added per pass, so a count raised by three
        // takes three passes to fill.
        if (static_cast<int>(customers.size()) < levelConfig->currentCustomersCount) SpawnCustomer();
        // A late assistant stays in its box until the player opens it.
        if (levelConfig->currentAssistantCount > static_cast<float>(assistants.size())) SpawnAssistant();

        idle.clear();
        for (const platform::Ref<Customer>& customer : customers)
            if (customer && customer->state == CustomerState::None) idle.push_back(customer);
        if (!customers.empty() && !idle.empty()) {
            Utils::GetRandomItem(idle)->Init();
            // Whole seconds with an exclusive upper end give 1 or 2; with the fixed second after
            // it, releases are 2 or 3 seconds apart. With nobody idle the loop looks again after
            // one second.
            co_await platform::Wait::Seconds(platform::Random::Current().Range(1, 3));
            co_await platform::Wait::Seconds(1.0);
        } else {
            co_await platform::Wait::Seconds(1.0);
        }
    }
}

void Level::SetRefs() {
    platform::Node& root = node();
    // The lookups go by fixed child names, so renaming a child in the content breaks its link
    // here. A missing child leaves an empty reference or list.
    frontDesk = root.FindInTree<FrontDesk>(true);
    auto child = [&root](const char* name) -> platform::Ref<platform::Transform> {
        platform::Node* node = root.Find(name);
        return node ? &node->transform() : nullptr;
    };
    customerRoot = child("Customers");
    assistantRoot = child("Assistant");
    treatmentRoomRoot = child("Generators");
    exitPoint = child("ExitPoint");
    // Cleared first, so a location without the child does not keep an earlier reference.
    janitor = nullptr;
    if (platform::Node* node = root.Find("Janitor")) {
        janitor = node->FindInTree<Janitor>(true);
        if (janitor) janitor->SetRefs();
    }
    // Customers come in and go out through the same areas.
    customerEntryPoints = AllUnder<platform::Collider>(root, "ExitPoint");
    customerExitPoints = customerEntryPoints;
    assistantExitPoints = AllUnder<platform::Collider>(root, "Assistant");
    treatmentRooms = AllUnder<TreatmentRoom>(root, "Generators");
}

void Level::OnFirstFrame() { StartRoutine(SpawnLoop()); }

// The characters live in the pool, outside the location's tree, but walk its rooms and beds:
// they go with it rather than run on over freed rooms.
void Level::OnDestroy() {
    for (const platform::Ref<Customer>& customer : customers)
        if (customer) engine().Destroy(&customer->node());
    for (const platform::Ref<Assistant>& assistant : assistants)
        if (assistant) engine().Destroy(&assistant->node());
}

void Level::OnLateUpdate() { DispatchAssistants(); }

// At most one move a frame, and only while someone is free to make it.
void Level::DispatchAssistants() {
    _freeAssistants.clear();
    for (const platform::Ref<Assistant>& assistant : assistants)
        if (assistant && assistant->IsAvailable()) _freeAssistants.push_back(assistant);
    if (_freeAssistants.empty()) return;
    // The assistant is chosen at random, but customers are then served in list order, so those
    // spawned earlier come first.
    Assistant* picked = Utils::GetRandomItem(_freeAssistants);

    _unservedCustomers.clear();
    // Customers who already have an assistant are left out; otherwise one still in a waiting state
    // could be given a second.
    for (const platform::Ref<Customer>& customer : customers)
        if (customer && !customer->assignedAssistant) _unservedCustomers.push_back(customer);

    for (const platform::Ref<Customer>& customer : _unservedCustomers) {
        switch (customer->state) {
            case CustomerState::WaitingForAssistant:
            case CustomerState::WaitingForAssistantToRoom: picked->SetCustomer(customer); return;
            case CustomerState::WaitingForAvailableBed:
                // This customer already has a bed. The break leaves the switch, not the loop, so
                // the next customer is looked at.
                if (customer->bedId >= 0) break;
                // A full room holds up everyone behind this customer until one of its beds frees.
                if (customer->treatmentRoom) customer->treatmentRoom->BookBed(customer);
                return;
            default: break;
        }
    }
}

void Level::HideInvestor() {
    investorButton->node().SetShown(false);
    const glm::vec2 interval = levelConfig->investorShowInterval;
    const float delay = platform::Random::Current().Range(interval.x, interval.y);
    // The level's only timed call is the investor's, so cancelling all of them cancels just it.
    CancelInvoke();
    // Must come after CancelInvoke, which would otherwise drop this new call too. However often
    // HideInvestor runs, one appearance is pending.
    Invoke([this] { ShowInvestor(); }, delay);
}

void Level::ShowInvestor() {
    // No timer hides the investor again; the button stays until HideInvestor is called.
    if (!investorButton->node().IsShown()) investorButton->node().SetShown(true);
}

void Level::OnInvestorClick() {
    platform::ViewManager::Current().Show(platform::ViewCategory::GamePlay, ViewId::GamePlay::Investor, true);
}

void Level::OnReset() {
    // Ends SpawnLoop, and with it the spawning and releasing. DispatchAssistants is a frame
    // callback and the litter timer a tween, so neither is a routine that this call stops.
    StopAllRoutines();
    HideInvestor();
}

void Level::ArmTrashTimer() {
    const glm::vec2 range = GameConfig::Instance()->trashSpawnTimeRange;
    const float delay = platform::Random::Current().Range(range.x, range.y);
    // The tween can outlast the location, so it holds a reference and tests it instead of
    // capturing a bare pointer.
    const platform::Ref<Level> self = this;
    platform::Tweens::CallAfter(delay, [self] {
        if (self) self->SpawnTrash();
    });
}

void Level::SpawnTrash() {
    // Armed again before anything else: the early return below, or a moment with no hidden litter,
    // would otherwise end the chain for good.
    ArmTrashTimer();
    // The location with index 0 gets no litter, and none appears while a popup may not be shown.
    if (levelConfig->levelIndex <= 0 || !GameManager::CanShowPopup()) return;
    std::vector<platform::Ref<Trash>> hidden;
    for (const platform::Ref<Trash>& trash : janitor->trashList)
        if (trash && !trash->IsActive()) hidden.push_back(trash);
    // With all the litter already out, this round adds nothing.
    if (!hidden.empty()) Utils::GetRandomItem(hidden)->Show();
}

// The janitor needs both the config's switch and an index above 0; litter asks for the index but
// not for the switch.
void Level::SetJanitorState() { janitor->node().SetShown(GameConfig::Janitor() && levelConfig->levelIndex > 0); }

void Level::UpdateGoldenEntrance(bool state) {
    // The two calls take opposite values, so exactly one gate is shown.
    goldenGate->SetShown(state);
    normalGate->SetShown(!state);
}

bool Level::AreUpgradesAvailable() const {
    if (!levelConfig->upgrades) return false;
    // Stops at the first upgrade that is still locked and can be paid for; it tells that there is
    // one, not which or how many.
    for (const UpgradeModel& upgrade : levelConfig->upgrades->upgrades)
        if (!upgrade.IsUnlocked() && CurrencyManager::CanBuy(upgrade.unlockCost.id, upgrade.unlockCost.value))
            return true;
    return false;
}

void Level::Describe(platform::Fields<Level>& f) {
    // The customer and assistant lists are left out because SpawnLoop fills them at run time.
    f.Field("levelConfig", &Level::levelConfig);
    f.Field("frontDesk", &Level::frontDesk);
    f.Field("normalGate", &Level::normalGate);
    f.Field("goldenGate", &Level::goldenGate);
    f.Field("investorButton", &Level::investorButton);
    f.Field("customerRoot", &Level::customerRoot);
    f.Field("assistantRoot", &Level::assistantRoot);
    f.Field("treatmentRoomRoot", &Level::treatmentRoomRoot);
    f.Field("exitPoint", &Level::exitPoint);
    f.Field("treatmentRooms", &Level::treatmentRooms);
    f.Field("customerEntryPoints", &Level::customerEntryPoints);
    f.Field("customerExitPoints", &Level::customerExitPoints);
    f.Field("assistantExitPoints", &Level::assistantExitPoints);
    f.Field("janitor", &Level::janitor);
}
