#include "ui/hud/GeneratorUI.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"

GeneratorUI* GeneratorUI::instance = nullptr;

static const bool kStatics = platform::Statics::Register(&GeneratorUI::ResetStatics);
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<GeneratorUI>("GeneratorUI");

void GeneratorUI::Describe(platform::Fields<GeneratorUI>& /*f*/) {}

void GeneratorUI::ResetStatics() { instance = nullptr; }

void GeneratorUI::OnCreate() {
    if (!instance) instance = this;
}

void GeneratorUI::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GeneratorUI::OnFirstFrame() {
    if (gameObject().ChildCount() > 0) _rootGo = gameObject().Child(0);
    ClosePopup();
}

void GeneratorUI::OnClickRoom(GeneratorModel* model, platform::Transform* /*anchor*/) {
    if (_generatorModel && _generatorModel == model) {
        ClosePopup();
        return;
    }
    ClosePopup();
    _generatorModel = model;
    if (_rootGo) _rootGo->SetActive(true);
}

void GeneratorUI::ClosePopup() {
    if (_rootGo) _rootGo->SetActive(false);
    _generatorModel = nullptr;
}
