#pragma once
#include <vector>

#include "core/currency/CurrencyType.h"
#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {
class Image;
class Label;
}  // namespace platform
class GeneratorModel;
class PointerDownUpHandler;
class WorldToScreenUIPosition;

// The popup over a tapped room, through which the room is unlocked and levelled.
class GeneratorUI : public platform::Component {
public:
    // The first popup created; later ones leave it unchanged.
    static GeneratorUI* instance;

    bool isIntractable = true;
    std::vector<platform::Ref<platform::Node>> unlockUi;
    std::vector<platform::Ref<platform::Node>> upgradeUi;
    platform::Ref<platform::Label> titleText;
    std::vector<platform::Ref<WorldToScreenUIPosition>> targetUi;
    platform::Ref<PointerDownUpHandler> purchaseButton;
    platform::Ref<platform::Label> purchaseButtonText;
    platform::Ref<platform::Label> subTitleText;
    std::vector<platform::Ref<platform::Image>> checkPointFill;
    std::vector<platform::Ref<platform::Node>> checkPointFillBase;
    platform::Ref<platform::Image> checkpointProgressFill;
    platform::Ref<platform::Label> checkpointRewardText;
    platform::Ref<platform::Label> productionText;
    platform::Ref<platform::Label> timeText;
    platform::Ref<platform::Node> multipleProfit;
    platform::Ref<platform::Label> multipleProfitText;
    platform::Ref<platform::Node> newProductionSlot;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    // A tap on a room: opens the popup over it, or closes it when that room is on show.
    void OnClickRoom(GeneratorModel* model, platform::Transform* anchor);
    void UpdateUpgradeBubble(GeneratorModel* model, platform::Transform* anchor);
    void OnPurchaseButtonClick();
    void UpdateBalance(CurrencyType currencyId, double balance);
    void ClosePopup();
    void SetIntractable(bool value) { isIntractable = value; }
    void ShowNewProductionMultipleUi();
    void ShowNewMachineUi();

    bool IsOpen() const { return _rootGo && _rootGo->IsShown(); }
    GeneratorModel* Shown() const { return _generatorModel; }

    static void Describe(platform::Fields<GeneratorUI>& f);
    static void ResetStatics();

private:
    void PlayUpgradeFeedback();
    void PayCheckpointReward(GeneratorModel& model, int checkpoint);

    GeneratorModel* _generatorModel = nullptr;
    float _upgradeUiShowTime = 0.0f;
    platform::Ref<platform::Node> _rootGo;  // the popup's visible root: the first child
    int _balanceListener = 0;
};
