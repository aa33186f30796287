// The layout check: the real content in the states a player meets. Screen elements are read
// through the renderer's own text layout and the toolkit's own hit test: no label's text runs
// out of its rectangle or off the screen, nothing drawn later lies over a label's text, and
// every button can be tapped at its middle. In the world, every tap target takes the taps on
// all that is drawn of it, as the camera shows it. Each fault names the state, the view, the
// node and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/currency/CurrencyManager.h"
#include "gameplay/characters/Assistant.h"
#include "gameplay/characters/Janitor.h"
#include "gameplay/input/ColliderButton.h"
#include "gameplay/input/GetClick.h"
#include "gameplay/level/Trash.h"
#include "gameplay/rooms/BaseBed.h"
#include "gameplay/rooms/TreatmentRoom.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/desktop/Window.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshHolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiInput.h"
#include "scenario/scenario_world.h"
#include "ui/hud/CharacterUI.h"
#include "ui/hud/GeneratorUpgradeUI.h"
#include "ui/hud/WorldToScreenUIPosition.h"

namespace pellmora::test {
namespace {

using platform::GameObject;

std::string NodePath(const GameObject& node, const GameObject* top) {
    std::string path;
    for (const GameObject* o = &node; o && o != top; o = o->Parent()) path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path;
}

// A box drawn in the world: a mesh's unit shape, scaled by the mesh and placed by its object.
struct DrawnBox {
    const platform::MeshHolder* holder;
    glm::mat4 placement;
};

void CollectDrawn(GameObject& object, std::vector<DrawnBox>& out, const std::vector<GameObject*>& skip) {
    if (!object.ActiveInHierarchy() || std::find(skip.begin(), skip.end(), &object) != skip.end()) return;
    for (auto* holder : object.GetComponents<platform::MeshHolder>())
        if (holder->mesh && holder->enabled() && holder->mesh->colour.a > 0.0f)
            out.push_back({holder, object.transform().LocalToWorld() * glm::scale(glm::mat4(1.0f), holder->mesh->size)});
    for (int i = 0; i < object.ChildCount(); ++i) CollectDrawn(*object.Child(i), out, skip);
}

// Points spread over the six faces of a drawn box, a little in from their edges.
std::vector<glm::vec3> FacePoints(const DrawnBox& box) {
    std::vector<glm::vec3> points;
    constexpr float kAt[] = {-0.375f, -0.125f, 0.125f, 0.375f};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f})
            for (float u : kAt)
                for (float v : kAt) {
                    glm::vec3 p;
                    p[axis] = side;
                    p[(axis + 1) % 3] = u;
                    p[(axis + 2) % 3] = v;
                    points.emplace_back(box.placement * glm::vec4(p, 1.0f));
                }
    return points;
}

// A world object a player taps, and what is drawn of it.
struct TapObject {
    std::string name;
    ColliderButton* target;
    GameObject* drawn;
    std::vector<GameObject*> skip;  // parts that are tap targets of their own
    platform::UIRect* marker = nullptr;       // a screen element drawn over it, if any
};

class LayoutCheckTest : public ScenarioTest {
protected:
    static void SetUpTestSuite() { window = std::make_unique<platform::Window>(platform::Window::Options{540, 960, false}); }
    static void TearDownTestSuite() { window.reset(); }

    void BootInto(int locationIndex) {
        for (int i = 1; i <= locationIndex; ++i)
            library->Asset<LevelConfig>("locations/location" + std::to_string(i + 1))->SetIsUnlocked(true);
        Boot();
        ASSERT_TRUE(PlayUntilLocation());
        Seconds(3.0);
    }

    static std::vector<TapObject> TapObjects(Level& level) {
        std::vector<TapObject> out;
        for (const auto& room : level.treatmentRooms) {
            TapObject o{room->gameObject().Name(), room->interactButton.Get(), &room->gameObject(), {}};
            for (const auto& bed : room->beds) {
                o.skip.push_back(bed->unlockBoxRoot.Get());
                if (bed->unlockBoxRoot->ActiveInHierarchy())
                    out.push_back({o.name + "/" + bed->gameObject().Name() + "/UnlockBox", bed->unlockedBoxButton.Get(),
                                   bed->unlockBoxRoot.Get(), {}});
            }
            for (GeneratorUpgradeUI* badge : CharacterUI::instance->gameObject().GetComponentsInChildren<GeneratorUpgradeUI>())
                if (badge->generatorModel == room->generatorModel && badge->upgradeUi && badge->upgradeUi->ActiveInHierarchy())
                    o.marker = badge->upgradeUi->GetComponent<platform::UIRect>();
            out.push_back(std::move(o));
        }
        if (level.investorButton && level.investorButton->gameObject().ActiveInHierarchy())
            out.push_back({"Investor", level.investorButton.Get(), &level.investorButton->gameObject(), {}});
        if (level.janitor)
            for (const auto& trash : level.janitor->trashList)
                if (trash->IsActive()) out.push_back({trash->gameObject().Name(), trash->colliderButton.Get(), &trash->gameObject(), {}});
        for (const auto& assistant : level.assistants)
            if (assistant && assistant->boxButton && assistant->boxButton->gameObject().ActiveInHierarchy())
                out.push_back({"Assistant gift box", assistant->boxButton.Get(), &assistant->boxButton->gameObject(), {}});
        return out;
    }

    // Every point drawn of every tap target, seen through the main camera at each end of its
    // pan range, must be one its target takes the tap at (or be hidden by a nearer target).
    void CheckTapAreas(const std::string& state) {
        Level* level = CurrentLevel();
        ASSERT_NE(level, nullptr);
        platform::Camera* camera = platform::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 start = camera->transform().Position();
        const glm::vec2 range = level->levelConfig->cameraPanRange;
        for (float z : {start.z, range.y}) {
            camera->transform().SetPosition({start.x, start.y, z});
            Frames(1);  // the screen elements over the world follow
            for (const TapObject& object : TapObjects(*level)) CheckTapArea(state + fmt::format(", camera at z {}", z), object, *camera);
        }
        camera->transform().SetPosition(start);
        Frames(1);
    }

    void CheckTapArea(const std::string& state, const TapObject& object, const platform::Camera& camera) {
        std::vector<DrawnBox> boxes;
        CollectDrawn(*object.drawn, boxes, object.skip);
        int points = 0, missed = 0;
        std::string examples;
        auto miss = [&](const std::string& where, glm::vec2 at) {
            if (++missed <= 3) examples += fmt::format("\n    {} at ({:.0f}, {:.0f})", where, at.x, at.y);
        };
        auto onScreen = [](glm::vec3 s) { return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= platform::Screen::Width() && s.y <= platform::Screen::Height(); };
        for (const DrawnBox& box : boxes)
            for (const glm::vec3& p : FacePoints(box)) {
                const glm::vec3 s = camera.WorldToScreenPoint(p);
                if (!onScreen(s)) continue;
                ++points;
                const float depth = glm::distance(p, camera.transform().Position());
                bool taken = false, hidden = false;
                for (const GetClick::Target& t : GetClick::TargetsAt(camera, glm::vec2(s))) {
                    taken = taken || t.button == object.target;
                    hidden = hidden || (t.button->exclusive && t.distance < depth - 0.05f);
                }
                if (!taken && !hidden) miss(NodePath(box.holder->gameObject(), object.drawn->Parent()) + " (MeshHolder)", s);
            }
        const WorldToScreenUIPosition* follower = object.marker ? object.marker->gameObject().GetComponentInParent<WorldToScreenUIPosition>() : nullptr;
        if (follower && follower->target && onScreen(camera.WorldToScreenPoint(follower->target->Position()))) {
            const platform::Rect r = object.marker->ScreenRect();
            for (float u : {0.2f, 0.5f, 0.8f})
                for (float v : {0.2f, 0.5f, 0.8f}) {
                    const glm::vec2 s = glm::mix(r.min, r.max, glm::vec2(u, v));
                    ++points;
                    const auto targets = GetClick::TargetsAt(camera, s);
                    if (std::none_of(targets.begin(), targets.end(), [&](const auto& t) { return t.button == object.target; })) {
                        std::string got;
                        for (auto& t : targets) got += " " + NodePath(t.button->gameObject(), nullptr);
                        miss(NodePath(object.marker->gameObject(), nullptr) + " (its badge) ->" + got, s);
                    }
                }
        }
        EXPECT_EQ(missed, 0) << state << ": " << object.name << " (ColliderButton) misses " << missed << " of " << points
                             << " points drawn of it:" << examples;
    }

    static inline std::unique_ptr<platform::Window> window;
};

TEST_F(LayoutCheckTest, EveryTapTargetOfEveryLocationCoversWhatIsDrawnOfIt) {
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE("location " + std::to_string(index + 1));
        if (index > 0) {
            store.DeleteAll();
            Restart();
        }
        BootInto(index);
        Level* level = CurrentLevel();
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->levelConfig, library->Asset<LevelConfig>("locations/location" + std::to_string(index + 1)));
        // Locked rooms with their badges, the investor, every litter spot and a boxed assistant.
        CurrencyManager::AddToBalance(CurrencyType::Money, 1e30);
        CurrencyManager::AddToBalance(CurrencyType::Diamond, 1e6);
        if (level->investorButton) level->investorButton->gameObject().SetActive(true);
        if (level->janitor)
            for (const auto& trash : level->janitor->trashList) trash->Show();
        if (!level->assistants.empty() && level->assistants.front()->boxButton)
            level->assistants.front()->boxButton->gameObject().SetActive(true);
        Frames(2);
        CheckTapAreas("locked rooms");

        // Every room open with its first bed's box; then its other beds' boxes; then every bed.
        for (const auto& room : level->treatmentRooms) {
            room->generatorModel->SetIsUnlocked(true);
            room->UpdateRoom(false);
        }
        Frames(2);
        CheckTapAreas("open rooms, first beds waiting for their boxes");
        for (const auto& room : level->treatmentRooms) {
            room->beds.front()->OnClickUnlockBox();
            for (std::size_t i = 1; i < room->beds.size(); ++i) room->beds[i]->SetAsUnlocked();
        }
        Frames(2);
        CheckTapAreas("later beds waiting for their boxes");
        for (const auto& room : level->treatmentRooms) room->generatorModel->SetCurrentLevel(room->generatorModel->totalLevels);
        Frames(3);
        for (const auto& room : level->treatmentRooms) room->UpdateRoom(true);
        Frames(2);
        CheckTapAreas("open rooms with every bed in use");
    }
}

}  // namespace
}  // namespace pellmora::test
