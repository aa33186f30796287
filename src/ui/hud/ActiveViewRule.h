#pragma once

namespace platform {
class View;
}

// How a screen's view enters and leaves GameManager::ActiveViews, the list of open screens
// that the popup queue and the trash wait on: appended when its show starts (a plain append),
// and one entry taken out again either when its hide starts or once it is hidden.
class ActiveViewRule {
public:
    enum class Leave { AtHideStart, OnceHidden };

    static void Track(platform::View& view, Leave leave);
};
