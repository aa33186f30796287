#pragma once
#include "platform/ui/View.h"

// The screens' ids within the view manager's two categories. The id of each view is authored
// on the view; code only names them:
//   platform::ViewManager::Current().Show(ViewId::CategoryOf(ViewId::GamePlay::Store), ViewId::GamePlay::Store);
class ViewId {
public:
    enum class Common { NoAds = 0, NoNetwork = 1, Splash = 2 };
    enum class GamePlay {
        Box = 0,
        DailyReward = 1,
        GamePlay = 2,
        Header = 3,
        Investor = 4,
        Loading = 5,
        LocationChange = 6,
        Notification = 7,
        NotificationConsent = 8,
        OfflineReward = 9,
        Settings = 10,
        Shop = 11,
        Store = 12,
        Upgrades = 13,
    };

    static constexpr platform::ViewCategory CategoryOf(Common) { return platform::ViewCategory::Common; }
    static constexpr platform::ViewCategory CategoryOf(GamePlay) { return platform::ViewCategory::GamePlay; }
};
