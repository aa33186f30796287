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
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "core/clock/TimeManager.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneratorModel.h"
#include "core/config/LevelConfig.h"
#include "core/config/ShopData.h"
#include "core/currency/CurrencyFormat.h"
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
#include "platform/input/Input.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/ViewManager.h"
#include "scenario/scenario_world.h"
#include "ui/hud/CharacterUI.h"
#include "ui/hud/GameHUD.h"
#include "ui/hud/GeneratorUI.h"
#include "ui/hud/GeneratorUpgradeUI.h"
#include "ui/hud/ViewId.h"
#include "ui/hud/WorldToScreenUIPosition.h"
#include "ui/screens/BoxOpenScreen.h"
#include "ui/screens/DailyRewardManager.h"
#include "ui/screens/OfflineRewardPopup.h"
#include "ui/screens/SettingPopup.h"
#include "ui/shop/ShopScreen.h"

namespace pellmora::test {
// Named, not anonymous: the window tests are compiled several files to one.
namespace layout_check {

using platform::Node;

// Builds the path from the node upwards, putting each parent's name in front. `top` itself is left
// out, so a null `top` gives the path from the root, and a node that is `top` gives an empty one.
std::string NodePath(const Node& node, const Node* top) {
    std::string path;
    for (const Node* o = &node; o && o != top; o = o->Parent())
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path;
}

// A box drawn in the world: a mesh's unit shape, scaled by the mesh and placed by its object.
struct DrawnBox {
    // Borrowed from the scene, so a box is good only while the object it was read from lives.
    const platform::MeshHolder* holder;
    // Takes a cube centred on the origin, from -0.5 to 0.5 on each axis, to the world. The mesh's
    // size is already in it, which is why the users of a box work with 0.5 and don't ask for the
    // size again.
    glm::mat4 placement;
};

// Goes down the tree from `object`. A hidden object or one in `skip` ends its branch, so nothing
// below it is collected either; a fully transparent or disabled mesh is left out by itself and its
// children are still visited.
void CollectDrawn(Node& object, std::vector<DrawnBox>& out, const std::vector<Node*>& skip) {
    if (!object.IsShownInTree() || std::find(skip.begin(), skip.end(), &object) != skip.end()) return;
    for (auto* holder : object.GetAll<platform::MeshHolder>())
        if (holder->mesh && holder->enabled() && holder->mesh->colour.a > 0.0f)
            out.push_back(
                {holder, object.transform().LocalToWorld() * glm::scale(glm::mat4(1.0f), holder->mesh->size)});
    for (int i = 0; i < object.ChildCount(); ++i) CollectDrawn(*object.Child(i), out, skip);
}

// Points spread over the six faces of a drawn box, a little in from their edges.
std::vector<glm::vec3> FacePoints(const DrawnBox& box) {
    std::vector<glm::vec3> points;
    // Four places along each of two directions give 16 points a face and 96 a box. The outermost,
    // 0.375, stays an eighth of the side away from the edge, where a rounding error could put the
    // point on either side of a collider's border.
    constexpr float kAt[] = {-0.375f, -0.125f, 0.125f, 0.375f};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f})
            for (float u : kAt)
                for (float v : kAt) {
                    glm::vec3 p;
                    // The axes turn with the face: for axis 1, y is the side, z takes u and x
                    // takes v, so the three components are set whichever face it is.
                    p[axis] = side;
                    p[(axis + 1) % 3] = u;
                    p[(axis + 2) % 3] = v;
                    points.emplace_back(box.placement * glm::vec4(p, 1.0f));
                }
    return points;
}

// Screen elements in the order they are drawn: canvas layer, then tree order, as the renderer
// and the hit test both take them.
struct DrawnElement {
    platform::Graphic* graphic;
    // The canvas draw order found for the object; it outranks the place in the tree.
    int layer;
};

// A parent is added before its children and siblings go in child order, so the list comes out in
// tree order without a sort.
void CollectElements(Node& object, std::vector<DrawnElement>& out) {
    if (!object.IsShownInTree()) return;
    for (platform::Graphic* g : object.GetAll<platform::Graphic>())
        if (g->enabled()) out.push_back({g, platform::Canvas::DrawOrderOf(object)});
    for (int i = 0; i < object.ChildCount(); ++i) CollectElements(*object.Child(i), out);
}

std::vector<DrawnElement> ElementsInDrawOrder(platform::Engine& engine) {
    std::vector<DrawnElement> out;
    for (Node* root : engine.RootObjects()) CollectElements(*root, out);
    // The sort has to be stable: elements of one layer keep the tree order they were collected in.
    // CheckLabel relies on it, as it takes a lower index for drawn before and a higher one for
    // drawn after.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.layer < b.layer; });
    return out;
}

// A node counts as under itself, so a button hit on its own graphic passes just as one hit on a
// child's does.
bool IsUnder(const Node& node, const Node& top) {
    for (const Node* o = &node; o; o = o->Parent())
        if (o == &top) return true;
    return false;
}

// Where the two don't meet, the size comes out as zero and not negative: x from 0 to 10 against 20
// to 30 gives 20 to 20. Callers can therefore compare the size with a threshold straight away.
platform::Rect Intersection(const platform::Rect& a, const platform::Rect& b) {
    return {glm::max(a.min, b.min), glm::max(glm::max(a.min, b.min), glm::min(a.max, b.max))};
}

// The part of the screen where an element can be seen: scroll views show their content only
// inside their viewports. The scroll view is returned too, if there is one.
platform::Rect VisibleArea(const Node& node, const platform::ScrollView** scroll = nullptr) {
    // Begins with the whole screen and is narrowed by each scroll view above the node. The walk
    // starts at the parent, so a scroll view on the node itself doesn't clip it.
    platform::Rect area{
        {0.0f, 0.0f}, {static_cast<float>(platform::Screen::Width()), static_cast<float>(platform::Screen::Height())}};
    for (const Node* o = node.Parent(); o; o = o->Parent())
        if (auto* view = o->Get<platform::ScrollView>(); view && view->IsShownAndEnabled() && view->Viewport()) {
            area = Intersection(area, view->Viewport()->ScreenRect());
            // Only the innermost scroll view is handed back, though outer ones go on narrowing the
            // area. The caller's pointer must start as null, or it is taken for one already found.
            if (scroll && !*scroll) *scroll = view;
        }
    return area;
}

// How far along a ray it first meets a drawn box, if it does.
std::optional<float> Meets(const DrawnBox& box, const platform::Ray& ray) {
    // The ray is moved into the box's own space, where the box is the cube from -0.5 to 0.5
    // whatever its rotation and size. The test is then three pairs of parallel planes, each
    // narrowing the stretch of the ray that can be inside.
    const glm::mat4 toBox = glm::inverse(box.placement);
    // The origin is a point (w = 1) and is shifted by the placement; the direction (w = 0) is not.
    // The direction is left unnormalised, so a distance found here holds for the ray in the world
    // as well.
    const glm::vec3 o(toBox * glm::vec4(ray.origin, 1.0f)), d(toBox * glm::vec4(ray.direction, 0.0f));
    // Starting at 0 drops what lies behind the ray: both crossings are negative there, `far` falls
    // below `near` and the box is missed. A ray that starts inside the box gets 0.
    float near = 0.0f, far = std::numeric_limits<float>::infinity();
    for (int a = 0; a < 3; ++a) {
        // The ray runs along this pair of faces, and the division below would blow up. Outside the
        // pair it can't meet the box; between them this axis sets no limit.
        if (std::abs(d[a]) < 1e-9f) {
            if (std::abs(o[a]) > 0.5f) return std::nullopt;
            continue;
        }
        float t0 = (-0.5f - o[a]) / d[a], t1 = (0.5f - o[a]) / d[a];
        // A ray going down the axis reaches the +0.5 face first, so the two are put in order of
        // meeting.
        if (t0 > t1) std::swap(t0, t1);
        // The latest entry and the earliest exit count. With o.z = -3 and d.z = 1 the z faces are
        // met at 2.5 and 3.5; if another axis is left at 2, the ray is out before it is in and
        // misses.
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return std::nullopt;
    }
    return near;  // in the ray's own units: its direction is scaled alike on every box
}

// A world object a player taps, and what is drawn of it.
struct TapObject {
    // Used only in the fault messages; rooms and beds give it as a path, such as the room's name,
    // the bed's name and "UnlockBox".
    std::string name;
    // The button that must be among those found under the drawn points.
    ColliderButton* target;
    // The root of what is drawn; paths in messages start with its name.
    Node* drawn;
    std::vector<Node*> skip;             // parts that are tap targets of their own
    platform::UIRect* marker = nullptr;  // a screen element drawn over it, if any
};

// The window is shared by the tests of the suite and serves for the renderer's text layout alone.
// A test brings the game into a state, and the Check methods then read the scene of that moment
// and add failures without stopping the run, so one pass shows the faults of many states.
class LayoutCheckTest : public ScenarioTest {
protected:
    static void SetUpTestSuite() {
        window = std::make_unique<platform::Window>(platform::Window::Options{540, 960, false});
    }
    // Released with the suite, so the window doesn't wait for the destruction of static objects at
    // exit.
    static void TearDownTestSuite() { window.reset(); }

    // `locationIndex` counts from 0 and the asset names from 1: for 2, location2 and location3 are
    // unlocked, and for 0 nothing is. The flags are set before Boot, and the test asserts
    // afterwards that the location meant is the one that came up.
    void BootInto(int locationIndex) {
        for (int i = 1; i <= locationIndex; ++i)
            library->Asset<LevelConfig>("locations/location" + std::to_string(i + 1))->SetIsUnlocked(true);
        Boot();
        // In a helper a failed ASSERT leaves only the helper, and the caller runs on. That is why
        // the test checks the level for null again.
        ASSERT_TRUE(PlayUntilLocation());
        Seconds(3.0);
    }

    // Lists what can be tapped at this moment. Rooms are taken in any state, the rest only while
    // shown or active, so the list has to be made again after a change of state. The entries hold
    // borrowed pointers.
    static std::vector<TapObject> TapObjects(Level& level) {
        std::vector<TapObject> out;
        for (const auto& room : level.treatmentRooms) {
            TapObject o{room->node().Name(), room->interactButton.Get(), &room->node(), {}};
            for (const auto& bed : room->beds) {
                // The box is taken out of the room's drawing even while it is hidden. When shown
                // it gets an entry of its own, because a tap on it must reach the bed's button and
                // not the room's.
                o.skip.push_back(bed->unlockBoxRoot.Get());
                if (bed->unlockBoxRoot->IsShownInTree())
                    out.push_back({o.name + "/" + bed->node().Name() + "/UnlockBox",
                                   bed->unlockedBoxButton.Get(),
                                   bed->unlockBoxRoot.Get(),
                                   {}});
            }
            // The badge isn't a child of the room: it sits in the character interface and is tied
            // to the room by the shared generator model. If none is shown, the marker stays null
            // and the badge part of the check is left out.
            for (GeneratorUpgradeUI* badge : CharacterUI::instance->node().FindAllInTree<GeneratorUpgradeUI>())
                if (badge->generatorModel == room->generatorModel && badge->upgradeUi &&
                    badge->upgradeUi->IsShownInTree())
                    o.marker = badge->upgradeUi->Get<platform::UIRect>();
            // Moved only now, since the names of the bed boxes above are still built from
            // `o.name`. The room therefore follows its own boxes in the list.
            out.push_back(std::move(o));
        }
        if (level.investorButton && level.investorButton->node().IsShownInTree())
            out.push_back({"Investor", level.investorButton.Get(), &level.investorButton->node(), {}});
        if (level.janitor)
            for (const auto& trash : level.janitor->trashList)
                if (trash->IsActive())
                    out.push_back({trash->node().Name(), trash->colliderButton.Get(), &trash->node(), {}});
        for (const auto& assistant : level.assistants)
            if (assistant && assistant->boxButton && assistant->boxButton->node().IsShownInTree())
                out.push_back({"Assistant gift box", assistant->boxButton.Get(), &assistant->boxButton->node(), {}});
        return out;
    }

    // Every point drawn of every tap target, seen through the main camera at each end of its
    // pan range, must be one its target takes the tap at (or be hidden by a nearer target).
    void CheckTapAreas(const std::string& state) {
        Level* level = CurrentLevel();
        ASSERT_NE(level, nullptr);
        platform::Camera* camera = platform::Camera::Main();
        ASSERT_NE(camera, nullptr);
        // Kept to put the camera back at the end, as the next call takes its first view from
        // wherever the camera stands.
        const glm::vec3 start = camera->transform().Position();
        const glm::vec2 range = level->levelConfig->cameraPanRange;
        // Two views: from the camera's present z and from the y value of the pan range. Only z
        // changes between them.
        for (float z : {start.z, range.y}) {
            camera->transform().SetPosition({start.x, start.y, z});
            Frames(1);  // the screen elements over the world follow
            // The list is made anew after the frame has run, so a badge that the move has shown or
            // hidden is read as it now is.
            for (const TapObject& object : TapObjects(*level))
                CheckTapArea(state + fmt::format(", camera at z {}", z), object, *camera);
        }
        camera->transform().SetPosition(start);
        Frames(1);
    }

    // Samples points on the drawn boxes, projects them to the screen and asks which targets a tap
    // there would find. The misses are gathered into one failure per object, so a wrong collider
    // gives one message and not hundreds.
    void CheckTapArea(const std::string& state, const TapObject& object, const platform::Camera& camera) {
        std::vector<DrawnBox> boxes;
        CollectDrawn(*object.drawn, boxes, object.skip);
        int points = 0, missed = 0;
        std::string examples;
        auto miss = [&](const std::string& where, glm::vec2 at) {
            // Counts each miss but writes out just the first three, to keep the message readable.
            if (++missed <= 3) examples += fmt::format("\n    {} at ({:.0f}, {:.0f})", where, at.x, at.y);
        };
        // A point that isn't in front of the camera has no meaningful place on the screen, hence
        // the test of z. Points off the screen are not counted at all, so an object wholly out of
        // view passes with 0 of 0.
        auto onScreen = [](glm::vec3 s) {
            return s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= platform::Screen::Width() &&
                   s.y <= platform::Screen::Height();
        };
        // Faces turned away from the camera are sampled too: their points fall within the outline
        // the player sees, so a tap there has to work as well.
        for (const DrawnBox& box : boxes)
            for (const glm::vec3& p : FacePoints(box)) {
                const glm::vec3 s = camera.ScreenPointOf(p);
                if (!onScreen(s)) continue;
                ++points;
                // Measured straight from the camera's position, to be compared with the distance
                // of the targets found below.
                const float depth = glm::distance(p, camera.transform().Position());
                bool taken = false, hidden = false;
                // The target may come anywhere in the list. Being found is enough, even when
                // another button lies at the same point.
                for (const GetClick::Target& t : GetClick::TargetsAt(camera, glm::vec2(s))) {
                    taken = taken || t.button == object.target;
                    // An exclusive target excuses a miss only if it is clearly nearer. For a point
                    // 12.00 away, one at 11.90 hides it and one at 11.97 does not, so a collider
                    // lying about on the surface isn't taken for something in front.
                    hidden = hidden || (t.button->exclusive && t.distance < depth - 0.05f);
                }
                if (!taken && !hidden) miss(NodePath(box.holder->node(), object.drawn->Parent()) + " (MeshHolder)", s);
            }
        // The badge is an element of the screen that follows a point of the world. It is sampled
        // only while that point is on the screen.
        const WorldToScreenUIPosition* follower =
            object.marker ? object.marker->node().FindInParents<WorldToScreenUIPosition>() : nullptr;
        if (follower && follower->target && onScreen(camera.ScreenPointOf(follower->target->Position()))) {
            const platform::Rect r = object.marker->ScreenRect();
            // Nine points at 20, 50 and 80 percent of the width and height, clear of the badge's
            // border.
            for (float u : {0.2f, 0.5f, 0.8f})
                for (float v : {0.2f, 0.5f, 0.8f}) {
                    const glm::vec2 s = glm::mix(r.min, r.max, glm::vec2(u, v));
                    ++points;
                    // The player taps the badge to mean the room, so the room's own button must
                    // lie in the world behind these points. Unlike above, a nearer target is no
                    // excuse here.
                    const auto targets = GetClick::TargetsAt(camera, s);
                    if (std::none_of(targets.begin(), targets.end(),
                                     [&](const auto& t) { return t.button == object.target; })) {
                        // Names the buttons that were found instead; nothing after the arrow means
                        // the tap meets no target at all.
                        std::string got;
                        for (auto& t : targets) got += " " + NodePath(t.button->node(), nullptr);
                        miss(NodePath(object.marker->node(), nullptr) + " (its badge) ->" + got, s);
                    }
                }
        }
        // One expectation for the whole object. The counts tell a collider that is slightly too
        // small from one that is elsewhere.
        EXPECT_EQ(missed, 0) << state << ": " << object.name << " (ColliderButton) misses " << missed << " of "
                             << points << " points drawn of it:" << examples;
    }

    // The screen's own child a node belongs to: the view a fault is reported under.
    static std::string ViewName(const Node& node) {
        // Climbs until the parent is called "Screen": a node at UI/Screen/Shop/Popup gives "Shop".
        // A node with no such parent ends at its root and gives the root's name.
        const Node* o = &node;
        while (o->Parent() && o->Parent()->Name() != "Screen") o = o->Parent();
        return o->Name();
    }
    // The common beginning of the messages: state, view, full path from the root and, in brackets,
    // the field or component at fault.
    static std::string Where(const std::string& state, const Node& node, const char* field) {
        return fmt::format("{}: {}: {} ({})", state, ViewName(node), NodePath(node, nullptr), field);
    }

    // Where a label's text is drawn on the screen, through the renderer's own layout; the
    // pieces are in the label's rectangle, from its top-left corner, y down.
    static platform::Rect TextArea(const platform::Label& label, const std::vector<platform::TextPiece>& pieces) {
        // The pieces are in the label's local units, so they are scaled by the ratio of its size
        // on the screen to its local size.
        platform::UIRect* rect = label.Rect();
        const platform::Rect screen = rect->ScreenRect(), local = rect->LocalRect();
        // The floor keeps a rectangle without width or height from causing a division by zero.
        const glm::vec2 scale = screen.Size() / glm::max(local.Size(), glm::vec2(1e-3f));
        // Starts inside out, so the first piece sets both corners. With no pieces it would stay
        // that way, which is why the callers turn away an empty layout before coming here.
        platform::Rect area{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const platform::TextPiece& p : pieces) {
            // The layout counts y down from the top and the screen counts it up. With the label's
            // top at 500 and scale 1, a piece at y 10 and 30 high covers 460 to 490 on the screen,
            // so its lower edge gives the minimum.
            area.min = glm::min(area.min, glm::vec2(screen.min.x + p.position.x * scale.x,
                                                    screen.max.y - (p.position.y + p.size.y) * scale.y));
            area.max = glm::max(area.max, glm::vec2(screen.min.x + (p.position.x + p.size.x) * scale.x,
                                                    screen.max.y - p.position.y * scale.y));
        }
        return area;
    }

    // Whether the player can make anything out of it. The 0.02 limit leaves out elements that a
    // fade has all but removed; they can neither be at fault nor cover anything.
    static bool Seen(const platform::Graphic& g) {
        if (g.DrawnAlpha() <= 0.02f || !g.Rect()) return false;
        // A label holding just a sprite tag may have no plain text and still draw a picture, so
        // the tag counts as content.
        if (auto* label = dynamic_cast<const platform::Label*>(&g))
            return !label->PlainText().empty() || label->Text().find("<sprite") != std::string::npos;
        return true;
    }

    // The view (a child of the screen, or a path below one, e.g. "Shop/Popup") a node is in.
    Node* ViewRoot(const Node& node, std::initializer_list<const char*> views) {
        // The first matching name in the list wins. A view that doesn't exist is passed over, and
        // null means that the node is not to be reported in this state.
        for (const char* v : views)
            if (Node* root = Find(std::string("UI/Screen/") + v); root && IsUnder(node, *root)) return root;
        return nullptr;
    }

    // Everything seen on the screen now is read; the faults of the named views are reported.
    void CheckScreen(const std::string& state, std::initializer_list<const char*> views) {
        // Lets a change just made reach the layout before it is read. No frame runs after this
        // until the check is over, so the pointers collected next stay good and the screen holds
        // still.
        Frames(2);
        // Holds the elements of the whole screen, not only of the named views, since what covers a
        // label may belong to another view.
        const std::vector<DrawnElement> drawn = ElementsInDrawOrder(*engine);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            auto* label = dynamic_cast<platform::Label*>(drawn[i].graphic);
            if (!label || !Seen(*label)) continue;
            // The index goes along to divide the list into what is drawn before and after this
            // label.
            if (Node* root = ViewRoot(label->node(), views)) CheckLabel(state, *label, *root, drawn, i);
        }
        // Buttons are searched through the tree and not in the drawn list, as a button need not
        // have a graphic of its own. One whose group lets the pointer through or has faded out
        // isn't offered to the player and is left alone.
        for (const char* v : views)
            if (Node* root = Find(std::string("UI/Screen/") + v))
                for (platform::Button* b : root->FindAllInTree<platform::Button>())
                    if (b->IsShownAndEnabled() && platform::ElementGroup::BlocksPointerOf(b->node()) &&
                        platform::ElementGroup::AlphaOf(b->node()) > 0.02f)
                        CheckButton(state, *b);
    }

    // Checks first whether the text fits its own rectangle, then where it lies among the other
    // elements. `index` must be the label's own place in `drawn`, and `view` bounds which earlier
    // pictures are compared with it.
    void CheckLabel(const std::string& state, platform::Label& label, const Node& view,
                    const std::vector<DrawnElement>& drawn, std::size_t index) {
        const Node& node = label.node();
        const std::string text = fmt::format("\"{}\"", label.Text());
        // Local units, the same as the pieces are given in, so both can be compared without
        // scaling.
        const glm::vec2 box = label.Rect()->LocalRect().Size();
        // Fonts are drawn at the window's scale: the default window and a full-sized one.
        platform::Renderer& renderer = window->GetRenderer();
        for (glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(540, 960)}) {
            renderer.SetTargetSize(size.x, size.y);
            const std::vector<platform::TextPiece> laid = renderer.LayOutLabel(label);
            if (laid.empty()) continue;
            // Both corners start at the rectangle's top-left, so an inset counts as room needed: a
            // piece from x 10 to 110 needs 110, not 100. Text that begins left of the rectangle,
            // from -5 to 95, needs 100.
            glm::vec2 from(0.0f), to(0.0f);
            for (const platform::TextPiece& p : laid) {
                from = glm::min(from, p.position);
                to = glm::max(to, p.position + p.size);
            }
            const glm::vec2 needs = to - from;
            const std::string where = Where(state, node, "Label.text") + fmt::format(" at {}x{}", size.x, size.y);
            // Half a pixel is allowed for rounding. The first fault ends the loop, so one label
            // isn't reported again for the other size.
            if (needs.x > box.x + 0.5f) {
                ADD_FAILURE() << where << ": " << text << " is " << needs.x << " px wide in a rectangle of " << box.x;
                break;
            }
            // A line's height includes space that the letters may not fill, so a quarter of the
            // first piece's height may stick out: with pieces 40 high, a rectangle of 100 accepts
            // up to 110.
            if (needs.y > box.y + 0.25f * laid.front().size.y) {
                ADD_FAILURE() << where << ": " << text << " needs " << needs.y << " px of height, its rectangle has "
                              << box.y;
                break;
            }
        }
        // The rest is read as the default window shows it (the last size above).
        const std::vector<platform::TextPiece> pieces = renderer.LayOutLabel(label);
        // Nothing is drawn, so there is no area to compare with the other elements.
        if (pieces.empty()) return;

        const platform::ScrollView* scroll = nullptr;
        // `area` is where the whole text lies and `seen` the part left after clipping. The first
        // is used for fitting, the second for what the player sees covered.
        const platform::Rect area = TextArea(label, pieces), seen = Intersection(area, VisibleArea(node, &scroll));
        const platform::Rect screen{
            {0.0f, 0.0f},
            {static_cast<float>(platform::Screen::Width()), static_cast<float>(platform::Screen::Height())}};
        // Text in a scroll view may lie beyond the screen until the list is scrolled, so it is
        // exempt. One pixel of slack absorbs rounding.
        if (!scroll && (area.min.x < -1.0f || area.min.y < -1.0f || area.max.x > screen.max.x + 1.0f ||
                        area.max.y > screen.max.y + 1.0f))
            ADD_FAILURE() << Where(state, node, "Label.text") << ": " << text << " runs off the screen: x "
                          << area.min.x << " to " << area.max.x << ", y " << area.min.y << " to " << area.max.y;

        // Its background is the nearest picture behind it: the text stays inside it.
        for (const Node* o = node.Parent(); o; o = o->Parent()) {
            auto* image = o->Get<platform::Image>();
            // Hidden and transparent images, such as those that only catch taps, are no
            // background; the search goes on above them.
            if (!image || !image->IsShownAndEnabled() || !Seen(*image)) continue;
            const platform::Rect back = image->Rect()->ScreenRect();
            if (area.min.x < back.min.x - 1.0f || area.max.x > back.max.x + 1.0f || area.min.y < back.min.y - 1.0f ||
                area.max.y > back.max.y + 1.0f)
                ADD_FAILURE() << Where(state, node, "Label.text") << ": " << text << " runs out of its background "
                              << NodePath(*o, nullptr);
            // Only the nearest one counts. Text may well reach beyond a picture further up.
            break;
        }
        // A picture of the same view drawn before the text and only partly under it (an icon,
        // a band) is not its background: the text is written over its edge.
        for (std::size_t j = 0; j < index; ++j) {
            auto* image = dynamic_cast<platform::Image*>(drawn[j].graphic);
            // An image above the label in the tree was dealt with as a background, and one of
            // another view is another layer of the interface; neither belongs here.
            if (!image || !Seen(*image) || !IsUnder(image->node(), view) || IsUnder(node, image->node())) continue;
            const platform::Rect under = image->Rect()->ScreenRect();
            const glm::vec2 size = Intersection(area, under).Size();
            // A picture that holds the whole text, give or take a pixel, serves as a backdrop even
            // though it isn't a parent.
            const bool holds = area.min.x >= under.min.x - 1.0f && area.max.x <= under.max.x + 1.0f &&
                               area.min.y >= under.min.y - 1.0f && area.max.y <= under.max.y + 1.0f;
            // The overlap must pass two pixels both ways, so neighbours that merely touch are let
            // through. For text from x 100 to 200, an icon from 60 to 120 is a fault and a band
            // from 80 to 240 is not, if the heights agree.
            if (size.x > 2.0f && size.y > 2.0f && !holds)
                ADD_FAILURE() << Where(state, node, "Label.text") << ": " << text << " is written over the edge of "
                              << NodePath(image->node(), nullptr) << " (Image)";
        }
        // Whatever is drawn after the label and over its text hides it.
        for (std::size_t j = index + 1; j < drawn.size(); ++j) {
            platform::Graphic& other = *drawn[j].graphic;
            // Elements below the label in the tree are its own parts and may be drawn over it.
            if (!Seen(other) || IsUnder(other.node(), node)) continue;
            // An image covers with its whole rectangle, a label only with its text: the empty part
            // of a label's rectangle hides nothing, so it is replaced by the text's area below.
            platform::Rect cover = other.Rect()->ScreenRect();
            if (auto* otherLabel = dynamic_cast<platform::Label*>(&other)) {
                const auto otherPieces = window->GetRenderer().LayOutLabel(*otherLabel);
                if (otherPieces.empty()) continue;
                cover = TextArea(*otherLabel, otherPieces);
            }
            const platform::ScrollView* otherScroll = nullptr;
            // Clipped to what shows, so a list row that has slid under a fixed header isn't a
            // fault. Two elements with the same innermost scroll view are compared by their full
            // areas instead, since an overlap below the viewport comes into sight on scrolling.
            const platform::Rect otherSeen = Intersection(cover, VisibleArea(other.node(), &otherScroll));
            // Two parts of one scrolling list cover each other wherever the list is scrolled to.
            const platform::Rect overlap =
                scroll && scroll == otherScroll ? Intersection(area, cover) : Intersection(seen, otherSeen);
            const glm::vec2 size = overlap.Size();
            // The same two pixels as above, so edges that touch don't count as covering.
            if (size.x > 2.0f && size.y > 2.0f)
                ADD_FAILURE() << Where(state, node, "Label.text") << ": " << text << " is covered by "
                              << ViewName(other.node()) << ": " << NodePath(other.node(), nullptr)
                              << (dynamic_cast<platform::Label*>(&other) ? " (Label)" : " (Image)") << " over "
                              << size.x << " x " << size.y << " px";
        }
    }

    // A button is tapped at its middle; one in a scrolling list is scrolled into view first.
    void CheckButton(const std::string& state, platform::Button& button) {
        // Asks the toolkit which element would take the pointer at the button's middle; the button
        // isn't pressed, so the state stays as it was.
        Node& node = button.node();
        platform::UIRect* rect = node.Get<platform::UIRect>();
        if (!rect) return;
        const platform::ScrollView* scroll = nullptr;
        // Read before any scrolling. It stays right afterwards, because the content moves and the
        // viewport doesn't.
        platform::Rect area = VisibleArea(node, &scroll);
        glm::vec2 at = rect->ScreenRect().Center();
        glm::vec2 scrolledBy{0.0f};
        if (scroll && scroll->content && !area.Contains(at)) {
            // Brings the middle to the viewport's centre by moving the content up or down: with
            // the centre at 500 and the button at -200, by 700. Sideways nothing is moved, so a
            // button out of reach in x is still reported.
            scrolledBy = {0.0f, area.Center().y - at.y};
            scroll->content->SetAnchoredPosition(scroll->content->AnchoredPosition() + scrolledBy);
            // Read again, since the button has moved along with the content.
            at = rect->ScreenRect().Center();
        }
        // Must come while the list is still scrolled; once it is put back, the point would belong
        // to another row.
        platform::Graphic* hit = platform::UiInput::Of(*engine).CastRay(at);
        // Undone before any failure is written and without a frame in between, so the next button
        // starts from the same list. If nothing was scrolled, this subtracts zero.
        if (scroll && scroll->content)
            scroll->content->SetAnchoredPosition(scroll->content->AnchoredPosition() - scrolledBy);
        // The cases go from the cause to its effect: a middle out of view is reported as that, and
        // not also as a missing hit. A hit on the button or on anything below it passes.
        if (!area.Contains(at))
            ADD_FAILURE() << Where(state, node, "Button") << ": its middle (" << at.x << ", " << at.y
                          << ") is off the screen";
        else if (!hit) ADD_FAILURE() << Where(state, node, "Button") << ": nothing takes the pointer at its middle";
        else if (!IsUnder(hit->node(), node))
            ADD_FAILURE() << Where(state, node, "Button") << ": covered at its middle by " << ViewName(hit->node())
                          << ": " << NodePath(hit->node(), nullptr);
    }

    // What the tutorial asks the player to tap is seen at `world`: no screen element but the
    // ones drawn for the world (badges, the popup's marker) lies over it, and no other drawn
    // thing stands in front of it.
    void CheckInSight(const std::string& state, const std::string& what, glm::vec3 world, const Node& drawnOf) {
        // Looks at one point in two ways: first against the screen elements over it, then along a
        // ray into the world against the boxes in front of it.
        Frames(2);
        const platform::Camera& camera = *platform::Camera::Main();
        const glm::vec2 at(camera.ScreenPointOf(world));
        const platform::Rect screen{
            {0.0f, 0.0f},
            {static_cast<float>(platform::Screen::Width()), static_cast<float>(platform::Screen::Height())}};
        EXPECT_TRUE(screen.Contains(at)) << state << ": " << what << " is off the screen at (" << at.x << ", " << at.y
                                         << ")";
        // Null if the path isn't there, hence the test for it before it is compared below.
        Node* marker = Find("UI/Screen/RoomPopup/Root/Marker");
        for (const DrawnElement& e : ElementsInDrawOrder(*engine)) {
            const Node& node = e.graphic->node();
            if (!Seen(*e.graphic) || ViewName(node) == "WorldElements" || (marker && IsUnder(node, *marker))) continue;
            // As for covered labels, text counts only where it is laid out, not over its whole
            // rectangle.
            platform::Rect area = e.graphic->Rect()->ScreenRect();
            if (auto* label = dynamic_cast<platform::Label*>(e.graphic)) {
                const auto pieces = window->GetRenderer().LayOutLabel(*label);
                if (pieces.empty()) continue;
                area = TextArea(*label, pieces);
            }
            // The element must cover the point with a part that shows. An empty intersection still
            // has a position, so the point is tested against the element's own area as well.
            EXPECT_FALSE(Intersection(area, VisibleArea(node)).Contains(at) && area.Contains(at))
                << state << ": " << what << " is under " << ViewName(node) << ": " << NodePath(node, nullptr);
        }
        const platform::Ray ray = camera.RayThrough(at);
        // The location's own things; the people walking about come and go.
        Level& level = *CurrentLevel();
        std::vector<DrawnBox> boxes;
        // The roots of the customers and assistants are cut off with everything below them, so the
        // result doesn't depend on who happens to walk past.
        CollectDrawn(level.node(), boxes, {&level.customerRoot->node(), &level.assistantRoot->node()});
        const DrawnBox* first = nullptr;
        float nearest = std::numeric_limits<float>::infinity();
        // Keeps the box the ray meets first. A see-through box in front is passed over, as the
        // thing can be seen behind it, but one that belongs to the thing itself counts however
        // faint it is.
        for (const DrawnBox& box : boxes)
            if (box.holder->mesh->colour.a >= 1.0f || IsUnder(box.holder->node(), drawnOf))
                if (auto t = Meets(box, ray); t && *t < nearest) nearest = *t, first = &box;
        // Stops here when the ray meets nothing, as the next line reads `first`.
        ASSERT_NE(first, nullptr) << state << ": " << what;
        EXPECT_TRUE(IsUnder(first->holder->node(), drawnOf))
            << state << ": " << what << " is hidden behind " << NodePath(first->holder->node(), nullptr);
    }

    // The part before the first slash picks the root object, and that object looks up the rest:
    // "UI/Screen/HUD" asks the root "UI" for "Screen/HUD". Without a slash the root itself is
    // returned, and null if no root has the name.
    Node* Find(const std::string& path) {
        const std::size_t slash = path.find('/');
        for (Node* root : engine->RootObjects())
            if (root->Name() == path.substr(0, slash))
                return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
        return nullptr;
    }

    // Static because the suite's set-up and tear-down are static and run once around its tests.
    static inline std::unique_ptr<platform::Window> window;
};

// Takes each location through the stages of a room, from locked to fully built, and checks the tap
// areas at four of them. The stages build on one another, so their order matters.
TEST_F(LayoutCheckTest, EveryTapTargetOfEveryLocationCoversWhatIsDrawnOfIt) {
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE("location " + std::to_string(index + 1));
        // The first location uses the game as the fixture set it up. The later ones wipe the saved
        // progress and restart, so that rooms opened in the round before don't carry over.
        if (index > 0) {
            store.DeleteAll();
            Restart();
        }
        BootInto(index);
        Level* level = CurrentLevel();
        ASSERT_NE(level, nullptr);
        // Makes sure the round is about the location meant; otherwise the same one could be
        // checked three times and pass.
        ASSERT_EQ(level->levelConfig, library->Asset<LevelConfig>("locations/location" + std::to_string(index + 1)));
        // Locked rooms with their badges, the investor, every litter spot and a boxed assistant.
        CurrencyManager::AddToBalance(CurrencyType::Money, 1e30);
        CurrencyManager::AddToBalance(CurrencyType::Diamond, 1e6);
        // Shown by hand, as in play it appears in its own time. The litter and the gift box below
        // are brought out in the same way.
        if (level->investorButton) level->investorButton->node().SetShown(true);
        if (level->janitor)
            for (const auto& trash : level->janitor->trashList) trash->Show();
        if (!level->assistants.empty() && level->assistants.front()->boxButton)
            level->assistants.front()->boxButton->node().SetShown(true);
        Frames(2);
        CheckTapAreas("locked rooms");

        // Every room open with its first bed's box; then its other beds' boxes; then every bed.
        for (const auto& room : level->treatmentRooms) {
            // The model is changed directly and the room then told to follow it, so no purchase
            // has to be played through.
            room->generatorModel->SetIsUnlocked(true);
            room->UpdateRoom(false);
        }
        Frames(2);
        CheckTapAreas("open rooms, first beds waiting for their boxes");
        for (const auto& room : level->treatmentRooms) {
            // The first bed's box is opened as a tap would do it. The loop then starts at 1,
            // because only the other beds are still to bring out their boxes.
            room->beds.front()->OnClickUnlockBox();
            for (std::size_t i = 1; i < room->beds.size(); ++i) room->beds[i]->SetAsUnlocked();
        }
        Frames(2);
        CheckTapAreas("later beds waiting for their boxes");
        // The last level stands for the finished room. The models are set and given frames to take
        // effect before the rooms are updated from them.
        for (const auto& room : level->treatmentRooms)
            room->generatorModel->SetCurrentLevel(room->generatorModel->totalLevels);
        Frames(3);
        for (const auto& room : level->treatmentRooms) room->UpdateRoom(true);
        Frames(2);
        CheckTapAreas("open rooms with every bed in use");
    }
}

// One long session through the interface. The early states depend on a fresh start with the
// tutorial running, and the riches that fill the later ones are added only after it, so blocks
// can't be moved about freely.
TEST_F(LayoutCheckTest, EveryViewReadsAndTapsInTheStatesAPlayerMeets) {
    Boot();
    ASSERT_TRUE(PlayUntilLocation());
    Seconds(3.0);
    Level& level = *CurrentLevel();
    TreatmentRoom& firstRoom = *level.treatmentRooms.front();
    GeneratorModel& firstModel = *firstRoom.generatorModel;
    GeneratorUI& popup = *GeneratorUI::instance;
    // Generic because the ids come from two enums, GamePlay and Common. The view is opened without
    // its animation and given three frames before it is read.
    auto show = [this](auto id) {
        platform::View* view = FirstView(id);
        view->Show(false);
        Frames(3);
        return view;
    };
    // Between two states every view is closed, and what opens by itself once another closes
    // (the notification consent after the daily reward) is given time to open and closed too.
    auto closeAll = [this] {
        for (int i = 0; i < 2; ++i) {
            // Closing comes first and the waiting after it, so the second round catches what
            // opened during the first one's wait.
            platform::ViewManager::Of(*engine).HideAll(false);
            Seconds(1.5);
        }
    };

    CheckScreen("the first start", {"HUD", "Tutorial", "WorldElements"});
    CheckInSight("the first start", "the first room", firstRoom.transform().Position(), firstRoom.node());

    // Needs a location with at least two rooms, which the first one has to offer here.
    TreatmentRoom& secondRoom = *level.treatmentRooms[1];
    popup.OnClickRoom(secondRoom.generatorModel, secondRoom.uiAnchorUpgradePopup.Get());
    CheckScreen("another room's popup while the first room is asked for", {"RoomPopup", "HUD", "Tutorial"});
    popup.OnClickRoom(&firstModel, firstRoom.uiAnchorUpgradePopup.Get());
    CheckScreen("the first room's popup, locked", {"RoomPopup", "HUD", "Tutorial"});
    popup.OnPurchaseButtonClick();
    CheckScreen("the first room's popup, just opened", {"RoomPopup", "HUD", "Tutorial"});
    const Node& bedBox = *firstRoom.beds.front()->unlockBoxRoot;
    // Half a unit up in the box's own space, to aim at its body and not at the floor it stands on.
    CheckInSight("the first room just opened", "its first bed's box",
                 bedBox.transform().TransformPoint({0.0f, 0.5f, 0.0f}), bedBox);
    popup.ShowNewProductionMultipleUi();
    popup.ShowNewMachineUi();
    CheckScreen("the first room's popup past a checkpoint", {"RoomPopup", "HUD"});
    // The level is written straight into the model, so the popup is refreshed by hand below to
    // show it.
    firstModel.SetCurrentLevel(firstModel.totalLevels);
    Frames(2);
    popup.UpdateUpgradeBubble(&firstModel, firstRoom.uiAnchorUpgradePopup.Get());
    CheckScreen("the first room's popup at its last level", {"RoomPopup", "HUD"});
    popup.ClosePopup();
    // The hints of the later steps, over the screens they go with.
    Node* hints = Find("UI/Screen/Tutorial/Hints");
    // Shows one of the first seven children by its place in the tree and hides the other six; -1
    // matches none and hides the seven.
    auto hintOnly = [hints](int shown) {
        for (int i = 0; i < 7; ++i) hints->Child(i)->SetShown(i == shown);
    };
    // CheckScreen passes over labels that show nothing, so an empty hint would go through it
    // without a fault. This catches that case: one seen label with laid-out text is enough.
    auto saysSomething = [this](Node& hint) {
        Frames(1);
        for (platform::Label* label : hint.FindAllInTree<platform::Label>())
            if (Seen(*label) && !window->GetRenderer().LayOutLabel(*label).empty()) return true;
        return false;
    };
    // Hint 6 belongs to the opened box and is checked there.
    for (int i : {1, 2, 3, 4, 5}) {
        hintOnly(i);
        EXPECT_TRUE(saysSomething(*hints->Child(i))) << "the tutorial's hint " << i << " shows nothing";
        CheckScreen(fmt::format("the tutorial's hint {}", i), {"HUD", "Tutorial"});
    }
    hintOnly(1);
    show(ViewId::GamePlay::Upgrades);
    CheckScreen("the tutorial's hint over the upgrades", {"Upgrades", "Tutorial"});
    closeAll();
    hintOnly(-1);
    auto* boxCanvas = hints->Find("BoxHighlight")->Get<platform::Canvas>();
    // Gives the highlight its own place in the draw order while the store is open. It is taken
    // back afterwards, so the later views are read without it.
    boxCanvas->ownDrawOrder = true;
    show(ViewId::GamePlay::Store);
    EXPECT_TRUE(saysSomething(*hints->Find("BoxHighlight"))) << "the tutorial's hint over the store shows nothing";
    CheckScreen("the tutorial's hint over the store", {"Store", "Tutorial"});
    boxCanvas->ownDrawOrder = false;
    closeAll();
    hintOnly(6);
    Find("UI/Screen/Box")->Get<BoxOpenScreen>()->OpenBox(false);
    Seconds(0.5);
    EXPECT_TRUE(saysSomething(*hints->Child(6))) << "the tutorial's hint over the box shows nothing";
    CheckScreen("the tutorial's hint over the box", {"Box", "Tutorial"});
    // The middle of a 1080 by 1920 screen. The frame between press and release lets the game see
    // them as two steps, and the wait after them gives the box time to run through before it is
    // closed.
    platform::Input::QueuePress({540.0f, 960.0f});
    Frames(1);
    platform::Input::QueueRelease({540.0f, 960.0f});
    Seconds(8.0);
    closeAll();
    hintOnly(-1);

    // Rich enough for every badge and every price, every boost running, the janitor offered.
    CurrencyManager::AddToBalance(CurrencyType::Money, 1e15);
    CurrencyManager::AddToBalance(CurrencyType::Diamond, 99999);
    const platform::DateTime now = TimeManager::CurrentTime();
    // The three boosts end 125, 30 and 5 minutes from the same `now`, so they are running together
    // when the HUD is read and show remaining times of different lengths.
    GameConfig::SetRewardMultiplayerSeconds(now.AddSeconds(125 * 60));
    GameConfig::SetShopSmallMultiplayerSeconds(now.AddSeconds(30 * 60));
    GameConfig::SetShopBigMultiplayerSeconds(now.AddSeconds(5 * 60));
    GameConfig::SetGoldenEntrance(true);
    Seconds(1.5);
    // Forced on, so that the offer is on the screen together with the boosts, the tightest the HUD
    // gets here.
    GameHUD::Instance->janitorOfferRoot->SetShown(true);
    CheckScreen("the HUD with every boost and offer", {"HUD", "WorldElements"});

    // An earned amount over a customer at either edge of the screen stays on it.
    platform::Camera* camera = platform::Camera::Main();
    // Five pixels from either edge of a 1080 wide screen: text centred there would run off unless
    // it is pushed back in, which the off-screen test of CheckLabel would report.
    for (float x : {5.0f, 1075.0f}) {
        Node* spot = engine->CreateObject("EdgeSpot");
        // Goes from the screen to the world, at a depth of 20, so the spot lands at the wanted x
        // wherever the camera stands.
        spot->transform().SetPosition(camera->WorldPointAt({x, 900.0f, 20.0f}));
        CharacterUI::instance->ShowCoinEarnUIElement(
            &spot->transform(), CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Money, 123.4e12));
    }
    CheckScreen("earned amounts at the screen's edges", {"WorldElements"});
    // Gives the amounts time to go before the next view is opened.
    Seconds(1.5);

    show(ViewId::GamePlay::Upgrades);
    CheckScreen("the upgrades", {"Upgrades"});
    closeAll();

    show(ViewId::GamePlay::Store);
    CheckScreen("the store", {"Store"});
    closeAll();

    show(ViewId::GamePlay::Shop);
    // The tabs share one view, so they are switched while it stays open.
    for (int tab = 0; tab < 3; ++tab) {
        ShopScreen::Instance->OnTabChange(tab);
        CheckScreen(fmt::format("the wardrobe on tab {}", tab), {"Shop"});
    }
    ShopData* wardrobe = GameManager::instance->shopData;
    ShopScreen::Instance->ShowItemPopup(*wardrobe->playerShopItems.front());
    // Only the popup is named: the screen behind it is meant to be covered, and its labels would
    // be reported if the whole shop were.
    CheckScreen("the wardrobe's item popup", {"Shop/Popup"});
    closeAll();

    show(ViewId::GamePlay::LocationChange);
    CheckScreen("the locations", {"LocationChange"});
    closeAll();

    // The view is kept, since after the claim it is closed and the same one is shown again with
    // day 1 taken.
    platform::View* daily = show(ViewId::GamePlay::DailyReward);
    CheckScreen("the daily reward, day 1 due", {"DailyReward"});
    Find("UI/Screen/DailyReward")->Get<DailyRewardManager>()->ClaimReward();
    Seconds(3.0);
    closeAll();
    daily->Show(false);
    Frames(3);
    CheckScreen("the daily reward, day 1 claimed", {"DailyReward"});
    closeAll();

    SettingPopup::Instance->Show();
    Seconds(0.5);
    CheckScreen("the settings", {"Settings"});
    closeAll();

    // Handed a span of five hours directly, so the popup has earnings to show without any time
    // passing.
    Find("UI/Screen/OfflineReward")->Get<OfflineRewardPopup>()->GiveOfflineReward(platform::TimeSpan::FromHours(5));
    Seconds(0.5);
    CheckScreen("the offline earnings", {"OfflineReward"});
    closeAll();

    // The four names are passed each time. Hidden views are left out when elements are collected,
    // so only those showing are read.
    for (auto id : {ViewId::GamePlay::Investor, ViewId::GamePlay::Notification, ViewId::GamePlay::NotificationConsent,
                    ViewId::GamePlay::Loading}) {
        show(id);
        CheckScreen(fmt::format("the view {}", static_cast<int>(id)),
                    {"Investor", "Notification", "NotificationConsent", "Loading"});
        closeAll();
    }
    show(ViewId::Common::NoAds);
    CheckScreen("the no-adverts notice", {"NoAds"});
    closeAll();

    auto* box = Find("UI/Screen/Box")->Get<BoxOpenScreen>();
    // The gold box gets a longer wait than the normal one before it is read open, as its cards
    // take longer to come.
    for (bool gold : {false, true}) {
        const std::string kind = gold ? "gold" : "normal";
        box->OpenBox(gold);
        Seconds(0.5);
        CheckScreen("the " + kind + " box, closed", {"Box"});
        platform::Input::QueuePress({540.0f, 960.0f});
        Frames(1);
        platform::Input::QueueRelease({540.0f, 960.0f});
        Seconds(gold ? 20.0 : 6.0);  // the cards come one after another
        CheckScreen("the " + kind + " box, open", {"Box"});
        Seconds(2.0);
        closeAll();
    }
}

}  // namespace layout_check
}  // namespace pellmora::test
