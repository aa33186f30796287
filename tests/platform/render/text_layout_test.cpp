/*
 * Checks on exact numbers how label text is broken into positioned pieces. Lay parses the text and
 * gives the layout a measuring function of 10 units a character, so no font is needed and the
 * expected positions can be worked out by hand. The tests cover wrapping, alignment in the box,
 * and the pieces made by colour tags and sprites.
 */
#include <gtest/gtest.h>

#include "platform/render/TextLayout.h"

namespace {

using platform::TextAlignment;
using platform::TextLayout;
using platform::TextPiece;

// Every character 10 wide, lines 20 high.
std::vector<TextPiece> Lay(const std::string& text, glm::vec2 box, TextAlignment alignment = TextAlignment::TopLeft) {
    return TextLayout::Lay(platform::Label::Parse(text), box, alignment, 20.0f,
                           [](const std::string& s) { return 10.0f * static_cast<float>(s.size()); });
}

TEST(TextLayoutTest, WrapsWordsAtTheWidthAndBreaksAtNewlines) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::pair<std::string, float>> lines;  // text and top of each piece
    };
    // "tap to earn" is 110 wide and fits in 200. In 60 only "tap to" fits, exactly, and the space
    // at the break is dropped.
    const std::vector<Case> cases = {
        {"tap to earn", 200, {{"tap to earn", 0}}},
        {"tap to earn", 60, {{"tap to", 0}, {"earn", 20}}},
        {"unbelievable hm", 50, {{"unbelievable", 0}, {"hm", 20}}},  // a long word keeps a line to itself
        {"one\ntwo", 200, {{"one", 0}, {"two", 20}}},
    };
    for (const Case& c : cases) {
        const auto pieces = Lay(c.text, {c.width, 100});
        ASSERT_EQ(pieces.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].text, c.lines[i].first) << c.text;
            EXPECT_EQ(pieces[i].position.y, c.lines[i].second) << c.text;
        }
    }
}

TEST(TextLayoutTest, AlignsLinesInTheBox) {
    struct Case {
        TextAlignment alignment;
        glm::vec2 position;
    };
    // "abc" is 30 by 20, which leaves 70 by 80 free in the box: all of it goes before the text at
    // the bottom right, half of it at the centre.
    for (const Case& c : {Case{TextAlignment::TopLeft, {0, 0}}, Case{TextAlignment::Center, {35, 40}},
                          Case{TextAlignment::BottomRight, {70, 80}}, Case{TextAlignment::Left, {0, 40}}}) {
        const auto pieces = Lay("abc", {100, 100}, c.alignment);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].position, c.position) << static_cast<int>(c.alignment);
    }
}

TEST(TextLayoutTest, ColourTagsAndSpriteRunsMakePiecesOfTheirOwn) {
    const auto pieces = Lay("<sprite=1> 12 <color=#FF000080>red</color> end", {400, 40});
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_TRUE(pieces[0].isSprite);
    EXPECT_EQ(pieces[0].sprite, 1);
    EXPECT_EQ(pieces[0].size, glm::vec2(20, 20)) << "an icon is one line high";
    EXPECT_EQ(pieces[1].text, " 12 ");
    // The icon takes the first 20 units, and the spaces around "12" stay in the text.
    EXPECT_EQ(pieces[1].position.x, 20);
    EXPECT_EQ(pieces[2].text, "red");
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(pieces[2].colour.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(pieces[2].colour.g, 0.0f);
    EXPECT_EQ(pieces[3].text, " end");
    // After the closing tag the text is opaque white again.
    EXPECT_EQ(pieces[3].colour, glm::vec4(1.0f));

    // A malformed tag is text like any other.
    const auto plain = Lay("<color=#zz>x", {400, 40});
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "<color=#zz>x");
}

}  // namespace
