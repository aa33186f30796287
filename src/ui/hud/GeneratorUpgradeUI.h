#pragma once
#include "core/currency/CurrencyType.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {
class Image;
}
class GeneratorModel;
class WorldToScreenUIPosition;

// The badge over a room that lights up while its next unlock or level can be paid.
class GeneratorUpgradeUI : public platform::Component {
public:
    GeneratorModel* generatorModel = nullptr;
    platform::Ref<platform::Node> upgradeUi;
    platform::Ref<WorldToScreenUIPosition> targetUi;
    platform::Ref<platform::Image> generatorIcon;

    void Init(GeneratorModel* model, platform::Transform* anchor);
    // The arguments are the wallet event's; every call weighs the whole rule afresh.
    void UpdateBalance(CurrencyType currencyId, double balance);
    void OnDisable() override;

    static void Describe(platform::Fields<GeneratorUpgradeUI>& f);

private:
    int _balanceListener = 0;
};
