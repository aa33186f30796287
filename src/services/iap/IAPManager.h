#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"
#include "platform/routine/Routine.h"
#include "platform/services/purchases/PurchaseService.h"

// The game's side of the platform's purchase service: registers the eight products, starts
// purchases, hands out the store's product records for their prices, and announces every
// processed purchase on PurchaseSuccess. It grants nothing itself.
class IAPManager : public platform::Component, public platform::purchases::StoreListener {
public:
    using Product = platform::purchases::Product;

    // A purchase processed while nobody listens is held back and answered pending; the first
    // listener to subscribe receives it, and only then is it confirmed to the store. So a pack
    // bought (or left unfinished by an earlier run) before the store screen is up still arrives.
    class PurchaseSuccessEvent : public platform::Event<const Product&> {
    public:
        int Add(Listener listener, const platform::Object* owner = nullptr);
    };

    static IAPManager* instance;
    static PurchaseSuccessEvent PurchaseSuccess;

    static constexpr const char* GoldenEntrance = "com.tolvern.goldenentrance";
    static constexpr const char* DiamondPackOne = "com.tolvern.gempack1";
    static constexpr const char* DiamondPackTwo = "com.tolvern.gempack2";
    static constexpr const char* DiamondPackThree = "com.tolvern.gempack3";
    static constexpr const char* DiamondPackFour = "com.tolvern.gempack4";
    static constexpr const char* DiamondPackFive = "com.tolvern.gempack5";
    static constexpr const char* DiamondPackSix = "com.tolvern.gempack6";
    static constexpr const char* Janitor = "com.tolvern.janitor";

    static platform::purchases::Storefront* _storeController;
    static platform::purchases::Restorer* _extensionProvider;
    // Set once the service has said it cannot start: a price asked for then can never arrive.
    static bool _initializationFailed;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    static void StartPurchase(const std::string& pID);
    // res runs once, when the service is initialized and lists pID; never otherwise.
    void GetItem(const std::string& pID, std::function<void(const Product&)> res);
    // The game does not call it yet.
    void RestorePurchases();

    void OnInitializeFailed(platform::purchases::InitializeFailure reason, const std::string& message) override;
    platform::purchases::DeliveryAnswer ProcessPurchase(const platform::purchases::Delivery& e) override;
    void OnPurchaseFailed(const Product& product, platform::purchases::PurchaseFailureReason reason) override;
    void OnInitialized(platform::purchases::Storefront& controller, platform::purchases::Restorer& extensions) override;
    void OnInitializeFailed(platform::purchases::InitializeFailure reason) override;

    static void Describe(platform::Fields<IAPManager>& f);
    static void ResetStatics();

private:
    platform::Routine GetItemPrice(std::string pID, std::function<void(const Product&)> res);
    // Hands the held-back purchases to the listeners now subscribed and confirms each.
    static void DeliverHeldBack();

    static std::vector<Product> _heldBack;
    static platform::purchases::PurchaseService* _service;
};
