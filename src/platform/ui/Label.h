#pragma once
#include <string>
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// One piece of a label's text: plain text, or the icon of a <sprite=N> tag.
struct TextRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text;  // Text runs
    int sprite = 0;    // Sprite runs: the index into the label's sprites

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// A line of rich text. The raw text is kept as set; <sprite=N> tags are drawn as the N-th
// picture of `sprites` (an index out of range draws nothing). Anything else, other tags and a
// malformed sprite tag included, is shown as written.
class Label : public Graphic {
public:
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Center;
    std::vector<Sprite*> sprites;

    static void Describe(Fields<Label>& f);

    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    // The text split into text and sprite runs, in order.
    const std::vector<TextRun>& Runs() const;
    // The text with its sprite tags left out.
    std::string PlainText() const;

    static std::vector<TextRun> Parse(const std::string& text);

    // The pictures its sprite tags draw: its own, or the game's shared ones when it names none
    // (so every price label shows the currency icons without listing them).
    const std::vector<Sprite*>& SpritesToDraw() const { return sprites.empty() ? _defaultSprites : sprites; }
    static void SetDefaultSprites(std::vector<Sprite*> list) { _defaultSprites = std::move(list); }
    static void ResetStatics() { _defaultSprites.clear(); }

private:
    static inline std::vector<Sprite*> _defaultSprites;
    std::string _text;
    mutable std::string _parsedText;
    mutable std::vector<TextRun> _runs;
};

}  // namespace platform
