#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/config/GameConfig.h"
#include "core/config/LevelConfig.h"
#include "gameplay/flow/GameManager.h"
#include "gameplay/flow/InitGame.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Node.h"
#include "platform/ui/InstallUi.h"
#include "platform/ui/View.h"
#include "ui/hud/ViewId.h"

namespace pellmora::test {

// A game scene without the real content: three fixture locations whose templates stay inactive
// (so a loaded location is there to be found but never starts its own loop), a boot component
// that only has to exist, the loading view, and a settings asset with a music clip.
class FlowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::InstallUi(*engine);
        library =
            std::make_unique<platform::ContentLibrary>(std::filesystem::path(__FILE__).parent_path() / "fixtures");
        platform::ContentLibrary::SetCurrent(library.get());
        music.name = "music";
        music.length = 30.0f;
        config.backgroundMusic = &music;
        config.musicAudioMixerGroup = "Music";
        config.sfxMixerGroup = "SFX";
        GameConfig::SetInstance(&config);

        boot = platform::Node::Create("Boot");
        InitGame::Instance = boot->Add<InitGame>();

        loading = AddView(platform::ViewCategory::GamePlay, static_cast<int>(ViewId::GamePlay::Loading), true);
    }

    void TearDown() override {
        EngineTest::TearDown();
        platform::ContentLibrary::SetCurrent(nullptr);
    }

    LevelConfig* Location(const std::string& name) { return library->Asset<LevelConfig>("locations/" + name); }

    platform::View* AddView(platform::ViewCategory category, int id, bool startHidden) {
        auto o = platform::Node::Create("View" + std::to_string(id));
        auto* view = o->Add<platform::View>();
        view->category = category;
        view->id = id;
        view->startHidden = startHidden;
        engine->Adopt(std::move(o));
        return view;
    }

    // The manager with the three locations, created in the world (its creation runs at once).
    GameManager* StartManager() {
        auto o = platform::Node::Create("GameManager");
        auto* manager = o->Add<GameManager>();
        manager->levelConfigs = {Location("first"), Location("second"), Location("third")};
        engine->Adopt(std::move(o));
        return manager;
    }

    // The name of the location the manager holds as its child, or "" when it holds none.
    static std::string LoadedLocation(const GameManager& manager) {
        const platform::Node& o = manager.node();
        return o.ChildCount() == 0 ? std::string() : o.Child(o.ChildCount() - 1)->Name();
    }

    std::unique_ptr<platform::ContentLibrary> library;
    platform::AudioClip music;
    GameConfig config;
    std::unique_ptr<platform::Node> boot;
    platform::View* loading = nullptr;
};

}  // namespace pellmora::test
