#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/Tween.h"

namespace platform {

class ElementGroup;
class Graphic;
class Image;
class UIRect;

// Tweens of screen elements, each targeted at the component it drives, so Tweens::Stop(c)
// stops them. A component destroyed while its tween runs is left alone by the tween.
class UiTweens {
public:
    // The alpha of an image's or label's colour.
    static Tween Fade(Graphic* graphic, float alpha, float seconds);
    static Tween Fade(ElementGroup* group, float alpha, float seconds);
    static Tween Colour(Graphic* graphic, glm::vec4 colour, float seconds);
    static Tween SizeOffset(UIRect* rect, glm::vec2 sizeOffset, float seconds);
    static Tween AnchoredPosition(UIRect* rect, glm::vec2 position, float seconds);
    static Tween Fill(Image* image, float amount, float seconds);
};

}  // namespace platform
