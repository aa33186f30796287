#pragma once
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class Animator;
class View;
}
class ShopItemCard;

// The opening of one wardrobe box: a closed box, the player's tap, the draw, and the cards
// revealed one after another before the wardrobe takes over.
class BoxOpenScreen : public platform::Component {
public:
    platform::Ref<platform::View> view;
    std::vector<platform::Ref<ShopItemCard>> shopItemCards;  // in slot order
    platform::Ref<platform::GameObject> boxRoot;
    platform::Ref<platform::Animator> normalBoxAnimator;
    platform::Ref<platform::Animator> rareBoxAnimator;
    float nextItemOpenDelay = 1.0f;
    float itemMoveTime = 1.0f;
    float itemScaleTime = 1.0f;
    float boxOpenTime = 1.0f;

    static int Open();

    void OnFirstFrame() override;

    void OpenBox(bool gold);
    platform::Routine ShowItems();
    void ResetScreen();
    void OnShow();
    void OnHide();

    const platform::RoutineHandle& ScreenHandle() const { return _screenHandle; }

    static void Describe(platform::Fields<BoxOpenScreen>& f);

private:
    platform::RoutineHandle _screenHandle;
    bool _isGold = false;
};
