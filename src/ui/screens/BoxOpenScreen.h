#pragma once
#include <functional>
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace platform {
class Animator;
class View;
}  // namespace platform
class PlayerShopModel;
class ShopItemCard;

// The opening of one wardrobe box: the draw, a closed box, the player's tap, and the cards
// revealed one after another before the wardrobe takes over. The draw is owned before the box
// is even shown; an opening the player never saw is shown at the next start.
class BoxOpenScreen : public platform::Component {
public:
    // Preference key of the opening not yet shown: the box type, then the item id of each
    // place of the draw (-1 for a place that won nothing).
    static constexpr const char* kUnseenOpeningKey = "BoxOpeningNotShown";

    platform::Ref<platform::View> view;
    std::vector<platform::Ref<ShopItemCard>> shopItemCards;  // in slot order
    platform::Ref<platform::Node> boxRoot;
    platform::Ref<platform::Animator> normalBoxAnimator;
    platform::Ref<platform::Animator> rareBoxAnimator;
    platform::Ref<platform::Node> tapText;  // "Tap to open", gone once tapped
    float nextItemOpenDelay = 1.0f;
    float itemMoveTime = 1.0f;
    float itemScaleTime = 1.0f;
    float boxOpenTime = 1.0f;

    static int Open();

    void OnFirstFrame() override;

    // Draws the box, owns what it gave and shows the opening. `takeBox` (the caller's taking of
    // the box from its count) is stored in the same change as the draw: a box is never used
    // up without its draw, nor drawn without being used up.
    void OpenBox(bool gold, const std::function<void()>& takeBox = {});
    platform::Routine ShowItems(std::vector<PlayerShopModel*> draw);
    void ResetScreen();
    void OnShow();
    void OnHide();

    const platform::RoutineHandle& ScreenHandle() const { return _screenHandle; }

    static void Describe(platform::Fields<BoxOpenScreen>& f);

private:
    std::vector<PlayerShopModel*> Draw(bool gold) const;
    void Reveal(bool gold, std::vector<PlayerShopModel*> draw);
    platform::Routine ShowUnseenOpening();

    platform::RoutineHandle _screenHandle;
    bool _isGold = false;
};
