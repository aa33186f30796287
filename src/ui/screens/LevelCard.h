/*
 * Declares the card that SetData() fills for one location and whose button leads to Unlock() once
 * that location can be bought.
 */
#pragma once
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class Image;
class Label;
}  // namespace platform
class LevelConfig;

// One location on the location change screen: reached, next (buyable or not yet) or locked.
class LevelCard : public platform::Component {
public:
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Label> title;
    platform::Ref<platform::Label> description;
    platform::Ref<platform::Label> unlockCost;
    platform::Ref<platform::Button> unlockButton;
    platform::Ref<platform::Node> warningRoot;
    platform::Ref<platform::Node> clearedRoot;

    void SetData(LevelConfig* level, LevelConfig* activeLevel);
    void Unlock();
    LevelConfig* Level() const { return _level; }

    static void Describe(platform::Fields<LevelCard>& f);

private:
    void PaintPrice(bool isDisabled);

    // Not owned, and null until SetData() has been given both configs; the config must outlive its
    // use here.
    LevelConfig* _level = nullptr;
    // Id of the tap listener on unlockButton, kept so that a refill can replace it.
    int _clickListener = 0;
};
