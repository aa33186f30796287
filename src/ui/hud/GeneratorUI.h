#pragma once
#include "platform/content/Fields.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class GeneratorModel;

// The popup over a tapped room, through which the room is unlocked and levelled.
class GeneratorUI : public platform::Component {
public:
    // The first popup created; later ones leave it unchanged.
    static GeneratorUI* instance;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    // A tap on a room: opens the popup over it, or closes it when that room is on show.
    void OnClickRoom(GeneratorModel* model, platform::Transform* anchor);

    static void Describe(platform::Fields<GeneratorUI>& f);
    static void ResetStatics();

private:
    void ClosePopup();

    GeneratorModel* _generatorModel = nullptr;
    platform::Ref<platform::GameObject> _rootGo;  // the popup's visible root: the first child
};
