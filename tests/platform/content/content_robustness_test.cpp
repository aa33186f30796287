/*
 * Writes small content trees into a temporary folder and checks how ContentLibrary refuses, checks
 * and builds them. A test puts its files in place first, then opens a library on that root and,
 * where a fault is planted, compares the text of the ContentError with the message expected. Two
 * small types registered here give CheckAll rules that can fail. The last two tests look at good
 * content instead: who receives the scene built by the check, and whether copies of a template
 * stay independent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ContentTypes.h"
#include "TempDir.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentReader.h"
#include "platform/content/JsonReader.h"
#include "platform/content/ContentRegistry.h"
#include "platform/content/Fields.h"
#include "platform/core/Component.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Types with a rule of play, used only by the roots these tests write.
struct Ruled {
    // Zero by default, which already breaks the rule registered below; a text has to give a count
    // of 1 or more to pass.
    int count = 0;
    static void Describe(Fields<Ruled>& f) { f.Field("count", &Ruled::count); }
};
struct RuledPart : Component {
    int count = 0;
    static void Describe(Fields<RuledPart>& f) { f.Field("count", &RuledPart::count); }
};
// The && chain registers in order while this constant is initialised and stops at the first call
// that returns false. The types come before the checks that refer to them.
const bool kRegistered = ContentRegistry::RegisterAsset<Ruled>("TestRuled") &&
                         ContentRegistry::RegisterComponent<RuledPart>("TestRuledPart") &&
                         ContentRegistry::RegisterCheck<Ruled>([](const Ruled& r, ContentReader& reader) {
                             // The step has to stay in scope while Fail runs: it is what puts
                             // field "count": in front of the reason in the message.
                             auto step = reader.Enter("count");
                             if (r.count < 1) reader.Fail("needs at least one");
                         }) &&
                         ContentRegistry::RegisterCheck<RuledPart>([](const RuledPart& p, ContentReader& reader) {
                             auto step = reader.Enter("count");
                             if (p.count < 1) reader.Fail("needs at least one");
                         });

// A content root of its own in a fresh folder, with its files written by the test.
class ContentRootTest : public ::testing::Test {
protected:
    // Also called again by a table's cases, each of which starts from the two scene files alone.
    void SetUp() override {
        // Drops what an earlier case wrote. A broken config/thing.json left behind would give
        // CheckAll a second fault to report beside the one the next case expects. On the first
        // call there is nothing to remove, which is no error.
        fs::remove_all(root);
        Write("scenes/scenes.json", R"({"scenes": ["main"]})");
        Write("scenes/main.json", R"({"roots": [{"name": "World"}]})");
    }
    void Write(const std::string& file, const std::string& text) { dir.Write(fs::path("content") / file, text); }
    // The message of the ContentError that `action` throws; empty when it throws none.
    template <class F>
    static std::string ErrorOf(F action) {
        // Another type of exception is not caught here and fails the test, so a fault that
        // surfaces as anything but a ContentError does not pass unnoticed.
        try {
            action();
        } catch (const ContentError& e) {
            return e.what();
        }
        return {};
    }

    // Must stay declared before root, whose initialiser calls dir.path(); members are initialised
    // in the order of declaration.
    pellmora::test::TempDir dir{"content"};
    // Inside the folder, so that a file beside the root can share the start of its name.
    const fs::path root = dir.path() / "content";
};

TEST_F(ContentRootTest, NestingPastTheLimitIsANamedErrorAtAnyDepth) {
    // The first depth is the smallest one refused. The second shows that far deeper nesting ends
    // in the same message instead of using up the stack.
    for (int depth : {ContentLibrary::kMaxDepth + 1, 100000}) {
        SCOPED_TRACE(depth);
        Write("config/deep.json", std::string(depth, '[') + std::string(depth, ']'));
        ContentLibrary library(root);
        EXPECT_EQ(ErrorOf([&] { library.Document("config/deep.json"); }),
                  "config/deep.json: nested deeper than 64 levels");
    }
    // The brackets balance, so this is valid JSON nested exactly to the limit and depth is the one
    // thing that could be refused.
    Write("config/deep.json",
          std::string(ContentLibrary::kMaxDepth, '[') + std::string(ContentLibrary::kMaxDepth, ']'));
    ContentLibrary library(root);
    EXPECT_NO_THROW(library.Document("config/deep.json")) << "the limit itself is allowed";
}

// A FIFO under the content would hold the start at its open; it, a folder and a file past the
// size limit are each a named error.
TEST_F(ContentRootTest, WhatIsNoRegularFileOrTooLargeIsANamedErrorWithoutWaiting) {
    // Also creates config, which the mkfifo call needs, as it makes no parent folders.
    fs::create_directories(root / "config" / "folder.json");
    ASSERT_EQ(::mkfifo((root / "config" / "fifo.json").c_str(), 0600), 0);
    // One byte past the limit, and nothing but blanks: the size has to be judged ahead of the
    // text, or the error would be about missing JSON.
    Write("config/large.json", std::string(JsonReader::kMaxBytes + 1, ' '));
    ContentLibrary library(root);
    EXPECT_EQ(ErrorOf([&] { library.Document("config/fifo.json"); }), "config/fifo.json: a FIFO, not a regular file");
    EXPECT_EQ(ErrorOf([&] { library.Document("config/folder.json"); }),
              "config/folder.json: a folder, not a regular file");
    EXPECT_EQ(ErrorOf([&] { library.Document("config/large.json"); }),
              "config/large.json: larger than " + std::to_string(JsonReader::kMaxBytes) + " bytes");
}

TEST_F(ContentRootTest, LinksCountOnlyWhenTheyStayInsideTheRoot) {
    // Gives a path ending in content-outside.json beside the folder content. Compared as plain
    // text it starts with the root's path, so a prefix test on strings would wrongly count it as
    // inside.
    const fs::path outside = root.string() + "-outside.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // library looks at it.
    std::ofstream(outside) << R"({"type": "TestRuled", "count": 1})";
    Write("config/real.json", R"({"type": "TestRuled", "count": 2})");
    fs::create_symlink(outside, root / "config" / "away.json");
    fs::create_symlink(root / "config" / "real.json", root / "config" / "near.json");

    ContentLibrary library(root);
    EXPECT_FALSE(library.HasFile("config/away.json"));
    EXPECT_EQ(ErrorOf([&] { library.Asset<Ruled>("config/away"); }),
              "config/away.json: a link that leads outside " + root.string());
    // The count tells the files apart: 2 comes from real.json through the inner link, 1 would come
    // from the file outside.
    EXPECT_EQ(library.Asset<Ruled>("config/near")->count, 2);
    // Searches for a part of the message, so whatever follows it does not matter. If nothing is
    // thrown, the empty string gives npos and the test fails.
    EXPECT_NE(ErrorOf([&] { library.CheckAll(); }).find("config/away.json: a link that leads outside"),
              std::string::npos);
    fs::remove(outside);
}

TEST_F(ContentRootTest, AnEmptySceneListIsRefusedWhereItIsWritten) {
    // A missing key gives the same error as an empty list.
    for (const char* list : {R"({"scenes": []})", "{}"}) {
        SCOPED_TRACE(list);
        Write("scenes/scenes.json", list);
        ContentLibrary library(root);
        EXPECT_EQ(ErrorOf([&] { library.CheckAll(); }),
                  "scenes/scenes.json: field \"scenes\": the game needs at least one scene");
    }
}

TEST_F(ContentRootTest, TheCheckRunsTheRulesOfPlayAndNamesWhereTheyFail) {
    struct Case {
        const char* file;
        const char* text;
        std::string error;
    };
    // The messages show how the place is built up: an asset names just its field, a nested part
    // adds the node path "Part/Inner" and the component. The second case leaves count out and
    // falls back on 0, the third gives -2.
    const Case cases[] = {
        {"config/thing.json", R"({"type": "TestRuled", "count": 0})",
         "config/thing.json: field \"count\": needs at least one"},
        {"templates/part.json",
         R"({"name": "Part", "children": [{"name": "Inner", "components": [{"type": "TestRuledPart"}]}]})",
         "templates/part.json: node \"Part/Inner\": component \"TestRuledPart\": field \"count\": needs at least one"},
        {"scenes/main.json",
         R"({"roots": [{"name": "World", "components": [{"type": "TestRuledPart", "count": -2}]}]})",
         "scenes/main.json: node \"World\": component \"TestRuledPart\": field \"count\": needs at least one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SetUp();
        Write(c.file, c.text);
        ContentLibrary library(root);
        EXPECT_EQ(ErrorOf([&] { library.CheckAll(); }), c.error);
        // In the first two cases main is still the plain scene from SetUp and has to build
        // although another file breaks a rule. The third puts its fault into main itself.
        if (std::string(c.file) != "scenes/main.json") {
            EXPECT_NO_THROW(library.BuildScene("main")) << "rules apply at the check, not on every load";
        }
    }
}

TEST_F(ContentRootTest, ASceneBuiltByTheCheckIsHandedOutOnceThenBuiltAfresh) {
    Write("scenes/main.json",
          R"({"roots": [{"name": "World", "components": [{"type": "TestRuledPart", "count": 3}]}]})");
    ContentLibrary library(root);
    library.CheckAll();
    // Changing the file shows which build each call hands out.
    Write("scenes/main.json", R"({"roots": [{"name": "Other"}]})");
    // Index 0 is main, the one entry in the list. The file now says Other, so a World with count 3
    // can only be the tree built during CheckAll.
    auto checked = library.BuildScene(0);
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0]->Name(), "World");
    EXPECT_EQ(checked[0]->Get<RuledPart>()->count, 3);
    auto again = library.BuildScene("main");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->Name(), "World") << "the parsed file is kept; the tree is new";
    // The first tree is still alive here, so differing addresses prove two trees; a freed one
    // could have lent its address to the next.
    EXPECT_NE(again[0].get(), checked[0].get());
}

// Templates are built once and copied: every copy is what a fresh build would give, and its
// references point into itself, never into the prepared tree or another copy.
TEST_F(ContentRootTest, TemplateCopiesKeepEveryAuthoredStateAndPointIntoThemselves) {
    Write("templates/box.json", R"({
      "name": "Box", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
      "components": [
        {"type": "TestProbe", "label": "box", "numbers": [4, 5], "target": {"ref": "Lid"}, "anchor": {"ref": "Lid"},
         "peer": {"ref": "Lid"}, "targets": [{"ref": "."}, {"ref": "Lid"}, null], "level": {"cost": 3}},
        {"type": "TestMarker", "enabled": false}],
      "children": [{"name": "Lid", "shown": false, "components": [{"type": "TestProbe", "label": "lid"}]}]})");
    ContentLibrary library(root);
    auto first = library.Clone("box");
    // Changed before the second clone is made: if clones shared this vector, the copy would read
    // 4, 5, 6.
    first->Get<content_test::Probe>()->numbers.push_back(6);
    auto copy = library.Clone("box");

    Node* lid = copy->Find("Lid");
    ASSERT_NE(lid, nullptr);
    auto* probe = copy->Get<content_test::Probe>();
    EXPECT_EQ(probe->label, "box");
    EXPECT_EQ(probe->numbers, (std::vector<int>{4, 5})) << "a change to one copy stays in it";
    EXPECT_EQ(probe->level.cost, 3);
    // The same path "Lid" fills three kinds of reference: the node for target, its transform for
    // anchor and its Probe for peer.
    EXPECT_EQ(probe->target.Get(), lid);
    EXPECT_EQ(probe->anchor.Get(), &lid->transform());
    EXPECT_EQ(probe->peer.Get(), lid->Get<content_test::Probe>());
    ASSERT_EQ(probe->targets.size(), 3u);
    // The path "." means the node that holds the component, so it must give this copy and not the
    // first clone. The null in the third place stays in the list as an empty reference.
    EXPECT_EQ(probe->targets[0].Get(), copy.get());
    EXPECT_EQ(probe->targets[1].Get(), lid);
    EXPECT_FALSE(probe->targets[2]);
    EXPECT_FALSE(copy->Get<content_test::Marker>()->enabled());
    EXPECT_FALSE(lid->IsShown());
    EXPECT_EQ(lid->Get<content_test::Probe>()->label, "lid");
    EXPECT_EQ(copy->transform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(copy->transform().LocalScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(copy->transform().LocalRotation(), first->transform().LocalRotation());
    EXPECT_NEAR(copy->transform().LocalEulerAngles().y, 90.0f, 1e-3f);
}

}  // namespace
