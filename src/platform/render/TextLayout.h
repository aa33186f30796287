#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/Label.h"

namespace platform {

// One piece of a laid-out label: a stretch of text in one colour, or a sprite icon. Positions
// are in the label's rectangle, pixels from its top-left corner, y down.
struct TextPiece {
    bool isSprite = false;
    std::string text;
    int sprite = 0;
    glm::vec4 colour{1.0f};  // multiplies the label's colour
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
};

// Lays a label's rich text out in a rectangle: words wrap at its width (a word wider than the
// rectangle keeps a line to itself), "\n" breaks a line, <sprite=N> icons are squares one line
// high, and <color=#RRGGBB> or <color=#RRGGBBAA> ... </color> colour the text between them.
// `measure` gives the width of a text at the label's font size; `lineHeight` is the height of
// one line.
class TextLayout {
public:
    using Measure = std::function<float(const std::string&)>;

    static std::vector<TextPiece> Lay(const std::vector<TextRun>& runs, glm::vec2 box, TextAlignment alignment,
                                      float lineHeight, const Measure& measure);
};

}  // namespace platform
