/*
 * Turns a label's runs into positioned pieces of text and icons in three passes. Tokenise first
 * cuts the text into words, spaces and breaks, resolving colour tags through a stack that Lay
 * keeps across runs. Lay then fills lines from the tokens, wrapping at the box's width and merging
 * neighbours of one colour. Alignment comes last, because it needs the final width of each line
 * and the number of lines.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// A word (or the space after one, or an icon) in the colour it is drawn with.
struct Token {
    enum class Kind { Word, Space, Sprite, Break };
    Kind kind;
    std::string text;
    int sprite = 0;
    glm::vec4 colour{1.0f};
};

// Reads two digits a channel, so "FF8000" gives 1, 128/255 and 0. Six digits leave alpha at 1. On
// failure `out` is untouched, and the caller keeps the tag as plain text.
bool ParseHex(std::string_view hex, glm::vec4& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        char buf[3] = {hex[i], hex[i + 1], 0};
        char* end = nullptr;
        const long v = std::strtol(buf, &end, 16);
        // strtol stops early at a character that is not a hex digit, as in "1g".
        if (end != buf + 2) return false;
        c[i / 2] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

void Tokenise(const std::string& text, std::vector<glm::vec4>& colours, std::vector<Token>& out) {
    std::string word;
    auto flush = [&] {
        if (!word.empty()) out.push_back({Token::Kind::Word, word, 0, colours.back()});
        word.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 8, "<color=#") == 0) {
            const std::size_t close = text.find('>', i);
            glm::vec4 c;
            if (close != std::string::npos && ParseHex(std::string_view(text).substr(i + 8, close - i - 8), c)) {
                // The word so far ends here, before the stack changes, so that it keeps the colour
                // it was written in.
                flush();
                colours.push_back(c);
                i = close + 1;
                continue;
            }
        }
        // The bottom entry is the default white and is never popped, so colours.back() is valid
        // throughout. A closing tag without an opening one stays in the text.
        if (text.compare(i, 8, "</color>") == 0 && colours.size() > 1) {
            flush();
            colours.pop_back();
            i += 8;
            continue;
        }
        const char ch = text[i];
        if (ch == '\n') {
            flush();
            out.push_back({Token::Kind::Break, {}, 0, colours.back()});
        } else if (ch == ' ') {
            flush();
            out.push_back({Token::Kind::Space, " ", 0, colours.back()});
        } else {
            word += ch;
        }
        ++i;
    }
    flush();
}

}  // namespace

std::vector<TextPiece> TextLayout::Lay(const std::vector<TextRun>& runs, glm::vec2 box, TextAlignment alignment,
                                       float lineHeight, const Measure& measure) {
    std::vector<Token> tokens;
    std::vector<glm::vec4> colours{glm::vec4(1.0f)};
    for (const TextRun& run : runs) {
        if (run.kind == TextRun::Kind::Sprite) tokens.push_back({Token::Kind::Sprite, {}, run.sprite, colours.back()});
        else Tokenise(run.text, colours, tokens);
    }

    // Lines of pieces; a piece of text grows while the colour stays the same.
    struct Line {
        std::vector<TextPiece> pieces;
        float width = 0.0f;
    };
    // Starts with one line so that lines.back() exists before the first token.
    std::vector<Line> lines(1);
    auto widthOf = [&](const Token& t) { return t.kind == Token::Kind::Sprite ? lineHeight : measure(t.text); };
    auto append = [&](const Token& t, float w) {
        Line& line = lines.back();
        if (t.kind != Token::Kind::Sprite && !line.pieces.empty() && !line.pieces.back().isSprite &&
            line.pieces.back().colour == t.colour) {
            line.pieces.back().text += t.text;
            // Measures the joined text anew instead of adding widths, since a font may space a
            // pair of letters differently from the letters alone.
            line.pieces.back().size.x = measure(line.pieces.back().text);
            line.width = line.pieces.back().position.x + line.pieces.back().size.x;
            return;
        }
        TextPiece p;
        p.isSprite = t.kind == Token::Kind::Sprite;
        p.text = t.text;
        p.sprite = t.sprite;
        p.colour = t.colour;
        p.position = {line.width, 0.0f};
        p.size = {w, lineHeight};
        line.pieces.push_back(std::move(p));
        line.width += w;
    };
    for (const Token& t : tokens) {
        if (t.kind == Token::Kind::Break) {
            lines.emplace_back();
            continue;
        }
        if (t.kind == Token::Kind::Space) {
            // Spaces at the start of a line are dropped, so a wrapped line begins with its word. A
            // space never starts a new line itself.
            if (!lines.back().pieces.empty()) append(t, widthOf(t));
            continue;
        }
        const float w = widthOf(t);
        // The half pixel absorbs rounding in the measured widths: in a box 100 wide, a line
        // reaching 100.4 still fits. The check for pieces lets a word wider than the box stay on
        // an empty line instead of wrapping again.
        if (lines.back().width + w > box.x + 0.5f && !lines.back().pieces.empty()) {
            // Trailing spaces do not count against the line that wraps.
            Line& full = lines.back();
            if (!full.pieces.back().isSprite) {
                TextPiece& last = full.pieces.back();
                while (!last.text.empty() && last.text.back() == ' ') last.text.pop_back();
                last.size.x = last.text.empty() ? 0.0f : measure(last.text);
                full.width = last.position.x + last.size.x;
            }
            lines.emplace_back();
        }
        append(t, w);
    }

    // The alignment's value is row * 3 + column, so 5 means middle right. Reordering the enum
    // would break this.
    const int col = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;  // 0 top, 1 middle, 2 bottom
    const float height = lineHeight * static_cast<float>(lines.size());
    // Text taller than the box gives a negative top when it is middle or bottom aligned, so it
    // extends above the box.
    const float top = row == 0 ? 0.0f : row == 1 ? (box.y - height) * 0.5f : box.y - height;
    std::vector<TextPiece> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float left = col == 0 ? 0.0f : col == 1 ? (box.x - lines[i].width) * 0.5f : box.x - lines[i].width;
        for (TextPiece& p : lines[i].pieces) {
            // Trimming can leave a piece empty when a space had a colour of its own.
            if (!p.isSprite && p.text.empty()) continue;
            p.position += glm::vec2(left, top + lineHeight * static_cast<float>(i));
            out.push_back(std::move(p));
        }
    }
    return out;
}

}  // namespace platform
