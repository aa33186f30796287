// The renderer inside a real GL context: what the screen elements and meshes look like once
// drawn, read back pixel by pixel.
#include <gtest/gtest.h>

#include "RendererTest.h"
#include "platform/camera/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshHolder.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/ParticleBurst.h"
#include "platform/ui/ScrollView.h"

namespace pellmora::test {
namespace {

using platform::FillMethod;

// The boxes overlap on purpose, so each sampled pixel settles one ordering. At x 790 (540 + 250)
// the blue box spans 590 to 890 and the last green one 640 to 940, so green there proves that the
// later sibling wins. At x 620 only blue reaches.
TEST_F(RendererTest, LayersDrawInDrawOrderThenSiblingsInTreeOrder) {
    platform::Node* top = Layer(1);
    platform::Node* bottom = Layer(0);  // later in the tree, but a lower layer
    Box(top, {-200, 0}, {300, 300}, kRed);
    Box(bottom, {-200, 0}, {300, 300}, kGreen);
    Box(bottom, {200, 0}, {300, 300}, kBlue);
    Box(bottom, {250, 0}, {300, 300}, kGreen);  // the later sibling covers the earlier one
    const platform::Pixels p = Draw();
    EXPECT_TRUE(Near(At(p, {340, 960}), {255, 0, 0}));
    EXPECT_TRUE(Near(At(p, {790, 960}), {0, 255, 0}));
    EXPECT_TRUE(Near(At(p, {620, 960}), {0, 0, 255}));
}

// Holds the drawn fill and Image::FillCovers to the same shape: whatever a fill leaves undrawn
// must not count as covered, and the reverse. A change to the fill geometry on one side has to be
// made on the other too.
TEST_F(RendererTest, FillsDrawWhatTheHitTestCovers) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        glm::vec2 at;
    };
    // The centres lie at least 360 apart along one axis and the images are 300 wide, so no image
    // shows in another's samples.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, {-360, 500}}, {FillMethod::Horizontal, 1, true, 0.6f, {0, 500}},
        {FillMethod::Radial, 2, true, 0.25f, {360, 500}},     {FillMethod::Radial, 0, false, 0.6f, {-360, 0}},
        {FillMethod::Radial, 3, true, 0.9f, {0, 0}},          {FillMethod::None, 0, true, 0.1f, {360, 0}},
    };
    const glm::vec2 size(300, 300);
    platform::Node* layer = Layer(0);
    // White fills over a black backdrop make the red channel a yes or no answer, split at 128.
    Box(layer, {0, 0}, {1080, 1920}, kBlack);
    std::vector<platform::Image*> images;
    for (const Case& c : cases) {
        platform::Image* image = Box(layer, c.at, size, kWhite);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        images.push_back(image);
    }
    const platform::Pixels p = Draw();
    for (std::size_t i = 0; i < images.size(); ++i)
        for (float u = 0.07f; u < 1.0f; u += 0.15f)
            for (float v = 0.07f; v < 1.0f; v += 0.15f) {
                // Maps a fraction of the image to an overlay pixel. For case 0 at u = v = 0.07: x
                // = 540 - 360 + (0.07 - 0.5) * 300 = 51 and y = 960 + 500 - 129 = 1331. The steps
                // of 0.15 keep the samples off the straight fill edges, where blended pixels could
                // read either way.
                const glm::vec2 at = glm::vec2(540, 960) + cases[i].at + (glm::vec2(u, v) - 0.5f) * size;
                EXPECT_EQ(At(p, at).r > 128, images[i]->FillCovers({u, v})) << "case " << i << " at " << u << "," << v;
            }
}

// A switched-off button is greyed with everything on it, wherever it is; one that merely sits
// in a group that takes no input is not.
TEST_F(RendererTest, AButtonThatIsNotInteractableIsDrawnGreyed) {
    platform::Node* layer = Layer(0);
    const glm::vec4 green(0.2f, 0.7f, 0.35f, 1.0f);
    // Builds a 300 by 200 face with a 100 by 60 label as its child. A sample 120 right of the
    // centre is past the label's half width of 50 but within the face's 150, so it reads the face;
    // a sample at the centre reads the label.
    auto button = [&](glm::vec2 at) {
        platform::Image* face = Box(layer, at, {300, 200}, green);
        Box(&face->node(), {0, 0}, {100, 60}, kWhite);  // its label
        return face->node().Add<platform::Button>();
    };
    button({-300, 0});
    platform::Button* off = button({300, 0});
    platform::Button* grouped = button({0, 500});
    off->interactable = false;
    // The group sits on the button's own node, and the button's own flag stays on. Only that flag
    // may cause greying, so this face must match the live one.
    grouped->node().Add<platform::ElementGroup>()->interactable = false;

    const platform::Pixels p = Draw();
    const glm::vec3 live = At(p, {540 - 300 + 120, 960}), dead = At(p, {540 + 300 + 120, 960});
    // The face colour scaled to bytes: 0.2 * 255 = 51, 0.7 * 255 = 178.5, 0.35 * 255 = 89.25.
    EXPECT_TRUE(Near(live, {51, 178, 89})) << live.r << "," << live.g << "," << live.b;
    EXPECT_TRUE(Near(At(p, {540 + 120, 960 + 500}), live));
    // Grey means red and green nearly equal, where the live face has them about 127 apart. The
    // next check also wants it darker in green, so a mere loss of colour at the same level would
    // not pass.
    EXPECT_LT(glm::abs(dead.r - dead.g), 4.0f) << "not grey: " << dead.r << "," << dead.g << "," << dead.b;
    EXPECT_LT(dead.g, live.g - 40.0f);
    EXPECT_LT(At(p, {540 + 300, 960}).r, 230.0f) << "its label is greyed too";
    EXPECT_TRUE(Near(At(p, {540 - 300, 960}), {255, 255, 255}));

    // Only the flag changes before the next draw, so the greying must follow the current state and
    // leave the face's own colour untouched.
    off->interactable = true;
    EXPECT_TRUE(Near(At(Draw(), {540 + 300 + 120, 960}), live)) << "and back when it can be used";
}

TEST_F(RendererTest, ElementGroupAlphaAndScrollViewClipShowInThePicture) {
    platform::Node* layer = Layer(0);
    Box(layer, {0, 0}, {1080, 1920}, kBlack);
    platform::Node* group = Rect(layer, {-300, 500}, {300, 300});
    group->Add<platform::ElementGroup>()->alpha = 0.5f;
    Box(group, {0, 0}, {300, 300}, kWhite);

    // A viewport 400 high over content twice as tall: only the part inside it shows.
    platform::Node* view = Rect(layer, {200, -300}, {400, 400});
    auto* scroll = view->Add<platform::ScrollView>();
    // In overlay pixels the viewport spans y 460 to 860 and the content y 60 to 860, with their
    // tops level. The sample at y 700 is in both; the one at y 300 is in the content only, so it
    // must show the black backdrop.
    platform::Image* content = Box(view, {0, -200}, {400, 800}, kRed);
    scroll->content = content->Rect();

    const platform::Pixels p = Draw();
    // White at half alpha over black gives 255 * 0.5, about 128.
    EXPECT_TRUE(Near(At(p, {240, 1460}), {128, 128, 128}, 16));
    EXPECT_TRUE(Near(At(p, {740, 700}), {255, 0, 0}));
    EXPECT_TRUE(Near(At(p, {740, 300}), {0, 0, 0})) << "content below the viewport is clipped";
}

TEST_F(RendererTest, ParticlesDrawWhileTheBurstPlays) {
    platform::Node* layer = Layer(0);
    Box(layer, {0, 0}, {1080, 1920}, kBlack);
    auto* burst = Rect(layer, {0, 0}, {100, 100})->Add<platform::ParticleBurst>();
    // With no speed the burst stays on the one pixel sampled below, whatever directions the
    // particles are given.
    burst->speed = 0.0f;  // they stay at the pivot
    burst->Play();
    platform::Pixels p = Draw();
    EXPECT_TRUE(Near(At(p, {540, 960}), {255, 230, 76}, 20));
    burst->Stop();
    p = Draw();
    EXPECT_TRUE(Near(At(p, {540, 960}), {0, 0, 0}));
}

TEST_F(RendererTest, LabelsDrawTheirTextAndSpriteRunsAndReuseUnchangedText) {
    platform::Sprite coin{"coin", "", {1, 0.8f, 0, 1}, {64, 64}, nullptr};
    platform::Node* layer = Layer(0);
    Box(layer, {0, 0}, {1080, 1920}, kBlack);
    auto* label = Rect(layer, {0, 0}, {800, 120})->Add<platform::Label>();
    label->alignment = platform::TextAlignment::Left;
    label->fontSize = 80;
    label->sprites = {&coin};
    label->SetText("<sprite=0> 1,250");

    platform::Pixels p = Draw();
    // The count covers the latest draw and is not a running total: the check further down expects
    // 0 after this one was above 0.
    EXPECT_GT(renderer().Stats().textRenders, 0);
    // The icon, one line high, at the left end; the white digits after it.
    EXPECT_TRUE(Near(At(p, {140 + 40, 960}), {255, 204, 0}, 20));
    // A label that names no icons draws the shared ones.
    platform::Sprite gem{"gem", "", {0, 0.6f, 1, 1}, {64, 64}, nullptr};
    // The defaults are static and shared by every label, and gem is a local of this test. They are
    // emptied again below so that no later test is left with a pointer to it. The check between
    // them is an EXPECT, which carries on after a failure and still reaches that reset.
    platform::Label::SetDefaultSprites({&gem});
    label->sprites.clear();
    EXPECT_TRUE(Near(At(Draw(), {140 + 40, 960}), {0, 153, 255}, 20));
    platform::Label::SetDefaultSprites({});
    label->sprites = {&coin};
    // This draw brings the label back to its coin, so the scaled draw further down has an
    // up-to-date texture to reuse.
    p = Draw();
    int white = 0;
    // The scan starts at 240 because the icon ends at 140 + 80 = 220. The coin has no blue, so it
    // could not count as white in any case.
    for (float x = 240; x < 700; x += 2)
        for (float y = 920; y < 1000; y += 4)
            if (At(p, {x, y}).g > 200 && At(p, {x, y}).b > 200) ++white;
    EXPECT_GT(white, 10);

    // How wide the white digits are drawn.
    auto whiteSpan = [&](const platform::Pixels& pixels) {
        // Starting from reversed ends lets the first match set both. If nothing matches, the
        // result is 0 - 1080 = -1080, so the count above has to show that there are digits to
        // measure.
        float left = 1080, right = 0;
        for (float x = 0; x < 1080; x += 4)
            for (float y = 860; y < 1060; y += 4)
                if (At(pixels, {x, y}).b > 200) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left;
    };
    const float span = whiteSpan(p);

    // A scaled label (a tween's punch) grows with its rectangle, from the same texture.
    label->transform().SetLocalScale({1.5f, 1.5f, 1.0f});
    p = Draw();
    EXPECT_EQ(renderer().Stats().textRenders, 0) << "unchanged text is not rendered again";
    // The scale is 1.5; asking for only 1.3 leaves room for the 4 pixel steps and softened glyph
    // edges.
    EXPECT_GT(whiteSpan(p), span * 1.3f);

    label->SetText("<sprite=0> 1,300");
    Draw();
    EXPECT_GT(renderer().Stats().textRenders, 0);
}

TEST_F(RendererTest, MeshesShowThroughTheMainCameraUnlessHiddenOrDestroyed) {
    platform::Node* eye = engine->CreateObject("Camera");
    eye->transform().SetPosition({0, 0, -10});
    eye->Add<platform::Camera>()->isMain = true;
    platform::Mesh crate{"crate", "box", {0.9f, 0.2f, 0.2f, 1}, {2, 2, 2}};
    platform::Mesh ball{"ball", "sphere", {0.2f, 0.3f, 0.9f, 1}, {2, 2, 2}};
    auto place = [&](const platform::Mesh& mesh, glm::vec3 at) {
        platform::Node* o = engine->CreateObject(mesh.name);
        o->transform().SetPosition(at);
        // The holder keeps a plain pointer to the mesh, so the meshes are locals of the test that
        // outlive its draws. The cast is there because the field is not const.
        o->Add<platform::MeshHolder>()->mesh = const_cast<platform::Mesh*>(&mesh);
        return o;
    };
    platform::Node* a = place(crate, {-3, 0, 0});
    platform::Node* b = place(ball, {3, 0, 0});
    const platform::Camera& camera = *platform::Camera::Main();
    // Both points are worked out while the nodes exist, as b is destroyed before its point is
    // sampled again.
    const glm::vec2 atA(camera.ScreenPointOf(a->transform().Position()));
    const glm::vec2 atB(camera.ScreenPointOf(b->transform().Position()));

    platform::Pixels p = Draw();
    const glm::vec3 red = At(p, atA), blue = At(p, atB);
    EXPECT_GT(red.r, red.b + 60);
    EXPECT_GT(blue.b, blue.r + 60);

    a->SetShown(false);
    engine->Destroy(b);
    Frames(1);
    p = Draw();
    // A corner far from both meshes gives the background colour, so the test needs no fixed sky
    // value.
    const glm::vec3 sky = At(p, {20, 20});
    EXPECT_TRUE(Near(At(p, atA), sky, 4));
    EXPECT_TRUE(Near(At(p, atB), sky, 4));
}

// A head with its hat as a part: both drawn, in the world and alone, the part's offset scaled
// with the holder as the head is.
TEST_F(RendererTest, AMeshsPartsAreDrawnWithItWhereItsHolderPlacesThem) {
    platform::Node* eye = engine->CreateObject("Camera");
    eye->transform().SetPosition({0, 0, -10});
    eye->Add<platform::Camera>()->isMain = true;
    platform::Mesh head{"head", "sphere", {0.9f, 0.2f, 0.2f, 1}, {4, 4, 4}};
    // At the holder's scale of 0.5 the offset of 4 puts the hat's centre at y = 2, which is the
    // point hatAt projects. An unscaled offset would bring the hat near y = 3.5, where farAbove
    // looks.
    head.parts.push_back({"box", {0.2f, 0.3f, 0.9f, 1}, {4, 2, 4}, {0, 4, 0}});
    platform::Node* figure = engine->CreateObject("Figure");
    figure->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    figure->Add<platform::MeshHolder>()->mesh = &head;
    const platform::Camera& camera = *platform::Camera::Main();
    const glm::vec2 headAt(camera.ScreenPointOf({0, 0, 0})), hatAt(camera.ScreenPointOf({0, 2, 0}));
    const glm::vec2 farAbove(camera.ScreenPointOf({0, 3.5f, 0}));
    auto red = [](glm::vec3 c) { return c.r > c.b + 60; };
    auto blue = [](glm::vec3 c) { return c.b > c.r + 60; };

    const platform::Pixels world = Draw();
    EXPECT_TRUE(red(At(world, headAt)));
    EXPECT_TRUE(blue(At(world, hatAt)));
    EXPECT_TRUE(Near(At(world, farAbove), At(world, {20, 20}), 4)) << "the offset was not scaled by the holder";

    // Alone, at the overlay's size, the picture's rows run from the top.
    const platform::Pixels alone = renderer().RenderAlone(camera, *figure, 1080, 1920);
    // Overlay points have y up, so the row is flipped: y 0 reads row 1919 and y 960 reads row 959.
    auto pixel = [&alone](glm::vec2 at) { return glm::vec3(alone.At(int(at.x), 1919 - int(at.y))); };
    EXPECT_TRUE(red(pixel(headAt)));
    EXPECT_TRUE(blue(pixel(hatAt)));
}

TEST_F(RendererTest, SeeThroughMeshesBlendOverWhatIsBehindThem) {
    platform::Node* eye = engine->CreateObject("Camera");
    eye->transform().SetPosition({0, 0, -10});
    eye->Add<platform::Camera>()->isMain = true;
    platform::Mesh wall{"wall", "box", {0.9f, 0.1f, 0.1f, 1}, {6, 6, 0.2f}};
    platform::Mesh glass{"glass", "box", {0.1f, 0.1f, 0.9f, 0.5f}, {2, 2, 0.1f}};
    // The glass comes first in the tree, so only a far-to-near pass blends it over the wall.
    for (auto [mesh, z] : {std::pair{&glass, -3.0f}, std::pair{&wall, 0.0f}}) {
        platform::Node* o = engine->CreateObject(mesh->name);
        o->transform().SetPosition({0, 0, z});
        o->Add<platform::MeshHolder>()->mesh = mesh;
    }
    const platform::Pixels p = Draw();
    const glm::vec3 through = At(p, {540, 960}), beside = At(p, {540 + 300, 960});
    // The wall's own blue is at most 0.1 * 255, about 26, so more than 60 must come from the
    // glass. The glass's own red is equally low, so red above 40 must come from the wall.
    EXPECT_GT(through.b, 60);
    EXPECT_GT(through.r, 40) << "the wall shows through the glass";
    EXPECT_LT(beside.b, 40);
}

TEST_F(RendererTest, WindowPointsMapToOverlayPixelsWithYUp) {
    // The test window is a quarter of the overlay, so no bars.
    EXPECT_EQ(window->ToOverlay({0, 0}), glm::vec2(0, 1920));
    // The window is 270 by 480, so each window pixel is 4 overlay pixels and y is flipped: (480 -
    // 240) * 4 = 960.
    EXPECT_EQ(window->ToOverlay({135, 240}), glm::vec2(540, 960));
    EXPECT_EQ(window->ToOverlay({270, 480}), glm::vec2(1080, 0));
}

TEST(FitOverlay, KeepsTheAspectAndCentresBetweenBars) {
    struct Case {
        int w, h;
        platform::PixelRect expected;
    };
    // For 800 by 600 the height limits the fit: 600 * 1080 / 1920 = 337.5, rounded to 338, and the
    // left bar is (800 - 338) / 2 = 231. For 540 by 1200 the width does: 960 high, with bars of
    // 120. A window with no width gives an empty rectangle.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},     // the same aspect: no bars
        {800, 600, {231, 0, 338, 600}},   // wider: bars left and right
        {540, 1200, {0, 120, 540, 960}},  // taller: bars above and below
        {1080, 1920, {0, 0, 1080, 1920}}, {0, 600, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::FitOverlay(c.w, c.h, 1080, 1920), c.expected) << c.w << "x" << c.h;
}

}  // namespace
}  // namespace pellmora::test
