/*
 * Checks the UI elements, first label parsing and image fill on bare objects, then the rest inside
 * a headless world with a canvas. Text typed through UiInput is queued and reaches the focused
 * field in the next frame, so a Frames call has to come before the result is read. InputScript
 * plays a whole tap or drag, and its effect can be checked as soon as it returns. Time-based
 * elements count frames of 1/40 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ParticleBurst.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTweens.h"
#include "toolkit_UiTest.h"

using namespace platform;

namespace {

using Kind = TextRun::Kind;

TEST(LabelText, SpriteTagsBecomeRunsAndTheRestStaysText) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Text between tags forms a single run with its spaces kept, and an empty string gives no runs
    // at all. In the last row the first opening is not followed by a number, so it stays text, and
    // parsing picks up again early enough to find the valid tag after it.
    const Case cases[] = {
        {"<sprite=0> 1.2K", {{Kind::Sprite, "", 0}, {Kind::Text, " 1.2K", 0}}},
        {"1.2K <sprite=0>", {{Kind::Text, "1.2K ", 0}, {Kind::Sprite, "", 0}}},
        {"50  <sprite=4>", {{Kind::Text, "50  ", 0}, {Kind::Sprite, "", 4}}},
        {"<sprite=12><sprite=3>", {{Kind::Sprite, "", 12}, {Kind::Sprite, "", 3}}},
        {"<sprite=-1> 7", {{Kind::Sprite, "", -1}, {Kind::Text, " 7", 0}}},
        {"x2 Boost", {{Kind::Text, "x2 Boost", 0}}},
        {"", {}},
        // Malformed tags and other tags are shown as written.
        {"<sprite=x> 5", {{Kind::Text, "<sprite=x> 5", 0}}},
        {"<sprite=> 5", {{Kind::Text, "<sprite=> 5", 0}}},
        {"5 <sprite=1", {{Kind::Text, "5 <sprite=1", 0}}},
        {"<b>5</b><sprite=2>", {{Kind::Text, "<b>5</b>", 0}, {Kind::Sprite, "", 2}}},
        {"<sprite=<sprite=1>", {{Kind::Text, "<sprite=", 0}, {Kind::Sprite, "", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Label::Parse(c.text), c.runs);
    }
}

TEST(LabelText, KeepsTheRawTextAndFollowsItsChanges) {
    Label label;
    label.SetText("<sprite=1> 50");
    EXPECT_EQ(label.Text(), "<sprite=1> 50");
    // The plain text leaves the sprite out but keeps the space that followed it.
    EXPECT_EQ(label.PlainText(), " 50");
    label.SetText("1.2K <sprite=0>");
    // The runs belong to the latest text; nothing of the earlier one may remain.
    ASSERT_EQ(label.Runs().size(), 2u);
    EXPECT_EQ(label.Runs()[1], (TextRun{Kind::Sprite, "", 0}));
    label.SetText("");
    EXPECT_TRUE(label.Runs().empty());
}

TEST(ImageFill, TheAmountIsClampedAndDecidesWhatIsDrawn) {
    Image image;
    image.SetFillAmount(1.7f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(-0.2f);
    EXPECT_EQ(image.FillAmount(), 0.0f);

    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        glm::vec2 uv;
        bool covered;
    };
    // u runs to the right and v upwards. A horizontal fill starts at the left for origin 0 and at
    // the right for 1; a dial starts at the bottom for 0 and at the top for 2. The point (0.9,
    // 0.9) lies an eighth of a turn clockwise from the top, inside 0.26, while (0.1, 0.9) lies
    // seven eighths round and is inside only when counting the other way. The point of the last
    // row is just left of the top, so almost a full turn is needed to reach it.
    const Case cases[] = {
        {"no fill draws everything", FillMethod::None, 0, true, 0.0f, {0.9f, 0.9f}, true},
        {"from the left, inside", FillMethod::Horizontal, 0, true, 0.3f, {0.25f, 0.5f}, true},
        {"from the left, beyond", FillMethod::Horizontal, 0, true, 0.3f, {0.35f, 0.5f}, false},
        {"from the right", FillMethod::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, true},
        {"from the right, beyond", FillMethod::Horizontal, 1, true, 0.3f, {0.6f, 0.5f}, false},
        {"a quarter clockwise from the top takes the top right",
         FillMethod::Radial,
         2,
         true,
         0.26f,
         {0.9f, 0.9f},
         true},
        {"but not the top left", FillMethod::Radial, 2, true, 0.26f, {0.1f, 0.9f}, false},
        {"counter-clockwise it takes the top left", FillMethod::Radial, 2, false, 0.26f, {0.1f, 0.9f}, true},
        {"from the bottom, half clockwise takes the left", FillMethod::Radial, 0, true, 0.5f, {0.1f, 0.5f}, true},
        {"and not the right", FillMethod::Radial, 0, true, 0.49f, {0.9f, 0.5f}, false},
        {"an empty dial draws nothing", FillMethod::Radial, 2, true, 0.0f, {0.5f, 0.9f}, false},
        {"a full dial draws everything", FillMethod::Radial, 2, true, 1.0f, {0.49f, 0.9f}, true},
    };
    // One image serves all rows, so each row sets all four fill properties.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        EXPECT_EQ(image.FillCovers(c.uv), c.covered);
    }
}

class ElementTest : public pellmora::test::UiTest {};

TEST_F(ElementTest, TextInputTakesTypedTextWithinItsLimit) {
    Node* field = Box("Name", {0, 0}, {400, 80});
    auto* input = field->Add<TextInput>();
    auto* shown = Box("Text", {0, 0}, {380, 60}, field)->Add<Label>();
    input->textComponent = shown;
    // The limit counts characters, not bytes: the two-byte letter typed below uses up one of the
    // five.
    input->characterLimit = 5;
    std::vector<std::string> changes, ends, submits;
    input->onValueChanged.Add([&](const std::string& t) { changes.push_back(t); });
    input->onEndEdit.Add([&](const std::string& t) { ends.push_back(t); });
    input->onSubmit.Add([&](const std::string& t) { submits.push_back(t); });
    UiInput& ui = UiInput::Of(*engine);

    // Typed keys reach only a focused field.
    ui.Type("ignored");
    // The text is discarded in this frame, not kept until the field gets focus.
    Frames(1);
    EXPECT_EQ(input->Text(), "");

    InputScript::Tap(*engine, Screen({0, 0}));
    EXPECT_TRUE(input->IsFocused());
    ui.Type("Zo\xC3\xAB");  // three characters, four bytes
    // The line break is dropped and does not submit. Three characters are there already, so a and
    // b fit and c is cut off.
    ui.Type("\nabc");
    Frames(1);
    EXPECT_EQ(input->Text(), "Zo\xC3\xAB"
                             "ab");
    EXPECT_EQ(shown->Text(), input->Text());
    // Three steps take off b, a and the accented letter; the last must remove both of its bytes,
    // or broken UTF-8 would be left.
    ui.Backspace();
    ui.Backspace();
    ui.Backspace();
    Frames(1);
    EXPECT_EQ(input->Text(), "Zo");
    // NOLINTBEGIN(bugprone-suspicious-missing-comma): the split ends the \xAB escape before "ab"
    EXPECT_EQ(changes, (std::vector<std::string>{"Zo\xC3\xAB",
                                                 "Zo\xC3\xAB"
                                                 "ab",
                                                 "Zo\xC3\xAB"
                                                 "a",
                                                 "Zo\xC3\xAB", "Zo"}));
    // NOLINTEND(bugprone-suspicious-missing-comma)

    ui.Submit();
    // Submitting takes the focus away and fires both onEndEdit and onSubmit with the final text.
    Frames(1);
    EXPECT_FALSE(input->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Zo"}));
    EXPECT_EQ(submits, (std::vector<std::string>{"Zo"}));

    // A press elsewhere ends the edit as well, without submitting.
    InputScript::Tap(*engine, Screen({0, 0}));
    ui.Type("e");
    Frames(1);
    InputScript::Tap(*engine, Screen({0, 600}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Zo", "Zoe"}));
    EXPECT_EQ(submits.size(), 1u);

    // Cancelling puts back the text the edit started with.
    InputScript::Tap(*engine, Screen({0, 0}));
    ui.Backspace();
    ui.Type("Ã«");
    ui.Cancel();
    Frames(1);
    EXPECT_FALSE(input->IsFocused());
    EXPECT_EQ(input->Text(), "Zoe");
    EXPECT_EQ(ends.back(), "Zoe");
    EXPECT_EQ(submits.size(), 1u);

    // Setting the text follows the rules of typing.
    input->SetText("Lorenzo");
    // Text set from code is cut to the limit of five as well.
    EXPECT_EQ(input->Text(), "Loren");
}

TEST_F(ElementTest, ScrollViewPositionMovesTheContent) {
    // A 400 px window onto 1400 px of content hanging from the window's top.
    Node* window = Box("Window", {0, 0}, {600, 400});
    auto* scroll = window->Add<ScrollView>();
    Node* list = Rect("List", {0, 0}, {600, 1400}, window);
    auto* content = list->Get<UIRect>();
    // Anchored and pivoted at its top edge, the content has an anchored y equal to the distance
    // scrolled.
    content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1.0f};
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);

    scroll->SetVerticalNormalizedPosition(0.0f);
    // The way to scroll is 1400 - 400 = 1000 px. Position 1 is the top and 0 the bottom, so y = (1
    // - position) x 1000, and 0.25 gives 750.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 1000.0f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 750.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.25f);
    // Out of range, so it is held at 1.
    scroll->SetVerticalNormalizedPosition(3.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);

    // A drag that starts on an item scrolls the list and takes the click from the item. The
    // item sits 100 px below the list's top (600 above its centre), which is at the window's
    // top (local y 200).
    scroll->SetVerticalNormalizedPosition(1.0f);
    Node* item = Box("Item", {0, 600}, {500, 150}, list);
    int clicks = 0;
    item->Add<Button>()->onClick.Add([&] { ++clicks; });
    InputScript::Drag(*engine, Screen({0, 100}), Screen({0, 200}), 4);
    EXPECT_EQ(clicks, 0);
    // The drag goes up by 100 px and the content follows one to one: 1 - 100 / 1000 = 0.9.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 100.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.9f);
    // Held at its ends.
    InputScript::Drag(*engine, Screen({0, 200}), Screen({0, -300}), 4);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);

    // A short wobble is still a click; the part of the list outside the window cannot be hit.
    InputScript::Drag(*engine, Screen({0, 100}), Screen({5, 95}), 2);
    EXPECT_EQ(clicks, 1);
    item->Get<UIRect>()->SetAnchoredPosition({0, -200});
    // The list's centre is at local y -500, so the item is now at -700, far below the window's
    // lower edge at -200. At 400 it is at -100, inside the window, and can be hit again.
    EXPECT_EQ(UiInput::Of(*engine).CastRay(Screen({0, -700})), nullptr);
    item->Get<UIRect>()->SetAnchoredPosition({0, 400});
    EXPECT_EQ(UiInput::Of(*engine).CastRay(Screen({0, -100})), item->Get<Image>());
}

TEST_F(ElementTest, ScrollViewHoldsItsContentInPlaceNotOnlyWhileDragged) {
    // A 400 px window onto 1400 px of content hanging from the window's top, authored without a
    // position: its top sits at the window's centre, the upper half of the window empty.
    Node* window = Box("Window", {0, 0}, {600, 400});
    // Hidden during the setup, so that showing it later is what puts the content right.
    window->SetShown(false);
    auto* scroll = window->Add<ScrollView>();
    Node* list = Rect("List", {0, 0}, {600, 1400}, window);
    auto* content = list->Get<UIRect>();
    content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1.0f};
    content->ScreenRect();
    // The pivot is the top edge, so a zero local position puts that edge at the window's centre,
    // 200 px too low.
    list->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    scroll->content = content;

    // Shown: at the top.
    window->SetShown(true);
    // No frame has run since the window was shown: the content has to be in place at once.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);

    // Scrolled to the end, then the list gets shorter: its end comes down to the window's bottom.
    scroll->SetVerticalNormalizedPosition(0.0f);
    content->SetSize({600, 1000});
    Frames(1);
    // The way to scroll shrank from 1000 to 1000 - 400 = 600 px, so the old offset would leave a
    // gap below the list.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 600.0f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);

    // The window grows past the list: the list, which hangs from its top, goes to the top.
    window->Get<UIRect>()->SetSize({600, 1200});
    Frames(1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);
    // A position set from outside is corrected in the next frame, without a drag.
    content->SetAnchoredPosition({0, -100});
    Frames(1);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);
}

TEST_F(ElementTest, ParticlesLiveForTheirLifetime) {
    Node* o = Rect("Burst", {0, 0}, {10, 10});
    auto* burst = o->Add<ParticleBurst>();
    burst->count = 8;
    burst->lifetime = 0.5f;
    EXPECT_FALSE(burst->IsPlaying());
    burst->Play();
    EXPECT_EQ(burst->Particles().size(), 8u);
    // The lifetime of 0.5 s is 20 frames, so one is left after these.
    Frames(19);  // 0.475 s
    EXPECT_TRUE(burst->IsPlaying());
    EXPECT_NE(burst->Particles()[0].position, glm::vec2(0.0f));
    Frames(1);
    EXPECT_FALSE(burst->IsPlaying());

    // Game time stands still while the game is paused; unscaled particles go on.
    engine->SetTimeScale(0.0f);
    burst->Play();
    // A full second of frames, twice the lifetime, passes without ageing the burst.
    Frames(40);
    EXPECT_TRUE(burst->IsPlaying());
    // The switch takes effect on the running burst; its whole lifetime is still ahead, as no game
    // time has passed.
    burst->unscaledTime = true;
    Frames(20);
    EXPECT_FALSE(burst->IsPlaying());

    burst->Play();
    burst->Stop();
    EXPECT_FALSE(burst->IsPlaying());
    burst->Play();
    // Hiding the object ends the burst just as Stop does.
    o->SetShown(false);
    EXPECT_FALSE(burst->IsPlaying());
}

TEST_F(ElementTest, ElementGroupsMultiplyTheirAlphaDownTheTree) {
    Node* panel = Rect("Panel", {0, 0}, {500, 500});
    Node* icon = Box("Icon", {0, 0}, {50, 50}, panel);
    auto* image = icon->Get<Image>();
    image->SetAlpha(0.5f);
    panel->Add<ElementGroup>()->alpha = 0.5f;
    canvas->Add<ElementGroup>()->alpha = 0.8f;
    // The image's own alpha times that of both groups: 0.5 x 0.5 x 0.8 = 0.2. A disabled group
    // drops out of the product, leaving 0.5 x 0.8 = 0.4.
    EXPECT_FLOAT_EQ(image->DrawnAlpha(), 0.2f);
    panel->Get<ElementGroup>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(image->DrawnAlpha(), 0.4f);
}

TEST_F(ElementTest, ShorthandTweensDriveTheirElementAndAnswerToIt) {
    Node* o = Box("Bar", {0, 0}, {100, 20});
    auto* image = o->Get<Image>();
    auto* rect = o->Get<UIRect>();
    auto* label = Box("Amount", {0, 100}, {100, 20})->Add<Label>();
    auto* group = canvas->Add<ElementGroup>();
    image->SetFillAmount(0.0f);
    UiTweens::Fill(image, 1.0f, 0.5f).Easing(Ease::Linear);
    UiTweens::SizeOffset(rect, {300, 20}, 0.5f).Easing(Ease::Linear);
    UiTweens::AnchoredPosition(rect, {0, 200}, 0.5f).Easing(Ease::Linear);
    UiTweens::Colour(image, {1, 0, 0, 1}, 0.5f).Easing(Ease::Linear);
    UiTweens::Fade(label, 0.0f, 0.5f).Easing(Ease::Linear);
    UiTweens::Fade(group, 0.0f, 0.5f).Easing(Ease::Linear);
    // Half of each tween, so every value is midway: the size offset between 100 and 300 is 200,
    // and green on its way from 1 to 0 is 0.5.
    Frames(10);  // 0.25 s in
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(rect->sizeOffset.x, 200.0f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 100.0f);
    EXPECT_FLOAT_EQ(image->colour.g, 0.5f);
    // This is the label's own alpha, which the fading group above it does not change.
    EXPECT_FLOAT_EQ(label->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);

    EXPECT_EQ(Tweens::Stop(label), 1);
    // The element is the target of its tweens, so this stops both the fill and the colour. The
    // size and position tweens belong to the rectangle and run on.
    EXPECT_EQ(Tweens::Stop(image), 2);
    Frames(20);
    EXPECT_FLOAT_EQ(label->Alpha(), 0.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(rect->sizeOffset.x, 300.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);

    // An element destroyed under its tween is left alone.
    UiTweens::Fade(label, 1.0f, 0.5f);
    engine->Destroy(&label->node());
    // The fade would need 20 frames; 30 run past its end, and none may touch the destroyed label.
    Frames(30);
}

}  // namespace
