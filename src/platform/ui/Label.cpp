/*
 * Splits a label's text into runs of plain text and numbered sprites. Parse does the splitting
 * from its argument alone, Runs keeps the result until the text differs, and PlainText reads
 * through Runs, so it shares that cache.
 */
#include "platform/ui/Label.h"

#include <cctype>
#include <string_view>

#include "platform/content/ContentRegistry.h"
#include "platform/core/Statics.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<Label>("Label");
static const bool kStatics = Statics::Register(&Label::ResetStatics);
static const bool kAlignments = ContentRegistry::RegisterEnum<TextAlignment>({{"TopLeft", 0},
                                                                              {"Top", 1},
                                                                              {"TopRight", 2},
                                                                              {"Left", 3},
                                                                              {"Center", 4},
                                                                              {"Right", 5},
                                                                              {"BottomLeft", 6},
                                                                              {"Bottom", 7},
                                                                              {"BottomRight", 8}});

void Label::Describe(Fields<Label>& f) {
    DescribeGraphic(f);
    f.Field("text", &Label::_text);
    f.Field("fontSize", &Label::fontSize);
    f.Field("alignment", &Label::alignment);
    f.Field("sprites", &Label::sprites);
}

// The returned reference is to the cache itself, so its contents change when a later call finds
// new text.
const std::vector<TextRun>& Label::Runs() const {
    // Parsed on demand: content fills the text without going through SetText.
    if (_parsedText != _text) {
        _runs = Parse(_text);
        // Recorded only after parsing succeeded; if Parse throws, the next call tries again.
        _parsedText = _text;
    }
    return _runs;
}

std::string Label::PlainText() const {
    std::string out;
    // Sprites leave no placeholder: "a<sprite=3>b" gives "ab".
    for (const TextRun& run : Runs())
        if (run.kind == TextRun::Kind::Text) out += run.text;
    return out;
}

// "Hi <sprite=12>!" becomes the text "Hi ", sprite 12 and the text "!".
std::vector<TextRun> Label::Parse(const std::string& text) {
    static constexpr std::string_view kOpen = "<sprite=";
    std::vector<TextRun> runs;
    auto addText = [&runs](std::string_view piece) {
        if (piece.empty()) return;
        // Adjoining pieces of text share one run, so a malformed tag such as "<sprite=x>" does not
        // split the text around it.
        if (runs.empty() || runs.back().kind != TextRun::Kind::Text) runs.push_back({TextRun::Kind::Text, {}, 0});
        runs.back().text += piece;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t tag = text.find(kOpen, i);
        if (tag == std::string::npos) {
            addText(std::string_view(text).substr(i));
            break;
        }
        addText(std::string_view(text).substr(i, tag - i));
        std::size_t p = tag + kOpen.size();
        const bool negative = p < text.size() && text[p] == '-';
        if (negative) ++p;
        const std::size_t digits = p;
        long value = 0;
        // Nine digits at most keep the value within a 32-bit int; a tenth would stand where '>' is
        // required, so the tag is then read as text. The cast is needed because isdigit is
        // undefined for negative char values.
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])) && p - digits < 9)
            value = value * 10 + (text[p++] - '0');
        // At least one digit is required, so "<sprite=>" and "<sprite=->" stay text.
        if (p > digits && p < text.size() && text[p] == '>') {
            runs.push_back({TextRun::Kind::Sprite, {}, static_cast<int>(negative ? -value : value)});
            i = p + 1;
        } else {
            // Not a tag after all: its opening is text, and scanning goes on after it.
            addText(kOpen);
            // Goes back to just after the opening, not to p, so a minus sign or digits already
            // read are still kept as text.
            i = tag + kOpen.size();
        }
    }
    return runs;
}

}  // namespace platform
