/*
 * Damages the game's JSON files at random, one at a time, and checks that loading them either
 * works or throws a ContentError naming a .json file. Mutator makes one edit per call, either on
 * the raw text, which may break the syntax, or on the parsed tree, which mostly keeps it valid.
 * The test writes the damaged text into a content copy, runs the whole check and puts the original
 * back before the next round. Fixed seeds make the run repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ContentCopy.h"
#include "app/ContentRules.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"

namespace {

using nlohmann::json;

// One damaging edit of a file's text, drawn from the seeded source.
class Mutator {
public:
    explicit Mutator(unsigned seed) : _random(seed) {}

    // Returns the damaged text and describes the edit in `what`. The result can equal the input: a
    // cut may fall at the very end, text that does not parse is handed back as it came, and an
    // empty container has nothing to remove. In the last two cases `what` is left untouched.
    std::string Mutate(const std::string& text, std::string& what) {
        switch (Pick(6)) {
            case 0: {
                // The + 1 makes the end of the text a possible position, so the result ranges from
                // an empty file to the whole one.
                std::size_t at = Pick(text.size() + 1);
                what = "cut at " + std::to_string(at);
                return text.substr(0, at);
            }
            case 1: {
                std::size_t at = Pick(text.size() + 1), length = 1 + Pick(40);
                what = "deleted " + std::to_string(length) + " bytes at " + std::to_string(at);
                // The second start is held to the text's size because substr throws beyond it.
                // With 100 bytes, a position of 95 and a length of 20, it is min(100, 115) = 100,
                // so the tail is empty and the first 95 bytes remain.
                return text.substr(0, at) + text.substr(std::min(text.size(), at + length));
            }
            case 2: {
                // Values at the edges of what a reader can hold: 1e400 is too large for a double
                // and 1e39 for a float, 2147483648 is one above the largest 32-bit signed integer,
                // and -9223372036854775809 is one below the smallest 64-bit one. NaN and Infinity
                // are not JSON at all.
                static const char* const kNumbers[] = {"1e400",
                                                       "-1e400",
                                                       "NaN",
                                                       "Infinity",
                                                       "1e39",
                                                       "-0",
                                                       "99999999999999999999",
                                                       "-9223372036854775809",
                                                       "0",
                                                       "-1",
                                                       "2147483648",
                                                       "1e-400",
                                                       "0.5"};
                const std::string number = kNumbers[Pick(std::size(kNumbers))];
                what = "a number became " + number;
                return ReplaceNumber(text, number);
            }
            case 3: {
                // With exceptions switched off, a failed parse gives a discarded value, which has
                // no nodes to choose from.
                json doc = json::parse(text, nullptr, false);
                if (doc.is_discarded()) return text;
                static const char* const kValues[] = {
                    "\"x\"", "[]", "{}", "null", "true", "-5", "[[[[[[[[]]]]]]]]", "{\"ref\": \"..\"}"};
                const std::string value = kValues[Pick(std::size(kValues))];
                // The pointer leads into `doc`, so assigning through it changes the document that
                // is dumped below.
                json* node = RandomNode(doc);
                what = "a value became " + value;
                *node = json::parse(value);
                return doc.dump(1);
            }
            case 4: {
                json doc = json::parse(text, nullptr, false);
                if (doc.is_discarded()) return text;
                json* node = RandomNode(doc, true);
                if (node->is_object() && !node->empty()) {
                    auto it = std::next(node->begin(), static_cast<std::ptrdiff_t>(Pick(node->size())));
                    what = "removed key " + it.key();
                    node->erase(it.key());
                } else if (node->is_array() && !node->empty()) {
                    what = "removed an element";
                    node->erase(Pick(node->size()));
                }
                return doc.dump(1);
            }
            default: {
                json doc = json::parse(text, nullptr, false);
                if (doc.is_discarded()) return text;
                json* node = RandomNode(doc);
                if (Pick(2) == 0) {
                    // The depth runs from 50 to 200049. A reader that calls itself once per level
                    // without a limit could use up its stack here, which no catch block would turn
                    // into an error.
                    const std::size_t depth = 50 + Pick(200000);
                    what = "nested " + std::to_string(depth) + " deep";
                    std::string deep = std::string(depth, '[') + std::string(depth, ']');
                    std::string out = doc.dump();
                    // The quotes belong to the marker, so replacing it swaps the whole string for
                    // bare brackets: a depth of 3 puts [[[]]] in its place. Working on the text
                    // spares the test from building and dumping so deep a tree itself.
                    std::string marker = "\"@@@\"";
                    *node = "@@@";
                    out = doc.dump();
                    return out.replace(out.find(marker), marker.size(), deep);
                }
                what = "a huge string";
                *node = std::string(1 << 20, 'x');
                return doc.dump();
            }
        }
    }

private:
    std::size_t Pick(std::size_t n) {
        // For n = 0 the upper bound n - 1 would wrap round to the largest size_t, hence the early
        // 0.
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(_random);
    }

    std::string ReplaceNumber(const std::string& text, const std::string& number) {
        std::vector<std::size_t> starts;
        // A number starts where a digit or minus sign follows no part of a name or number.
        auto inWord = [&](std::size_t i) {
            // Reads the character before i, so the caller must rule out i == 0 first.
            char c = text[i - 1];
            return std::isalnum(static_cast<unsigned char>(c)) ||
                   std::string_view("._\"/").find(c) != std::string_view::npos;
        };
        // In `"size2": 1.50` the 2 follows a letter, the 5 a point and the 0 a digit, so only the
        // 1 is a start. The loop further down then runs over 1.50 to its end, and the replacement
        // -1 gives `"size2": -1`.
        for (std::size_t i = 0; i < text.size(); ++i)
            if ((std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-') && (i == 0 || !inWord(i)))
                starts.push_back(i);
        if (starts.empty()) return text;
        std::size_t at = starts[Pick(starts.size())], end = at + 1;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                     std::string_view(".eE+-").find(text[end]) != std::string_view::npos))
            ++end;
        return text.substr(0, at) + number + text.substr(end);
    }

    // Any value of the tree; with `container`, an object or array (the root when there is none).
    json* RandomNode(json& root, bool container = false) {
        // Collects pointers to the candidates with a stack of its own instead of recursion. They
        // stay valid because nothing in the tree changes until the caller edits the chosen node.
        std::vector<json*> nodes;
        std::vector<json*> open{&root};
        while (!open.empty()) {
            json* n = open.back();
            open.pop_back();
            if (!container || n->is_structured()) nodes.push_back(n);
            if (n->is_structured())
                for (json& child : *n) open.push_back(&child);
        }
        return nodes.empty() ? &root : nodes[Pick(nodes.size())];
    }

    // Every draw advances this one source, so adding or reordering a Pick call changes all the
    // mutations after it.
    std::mt19937 _random;
};

// A few hundred damaged versions of the game's own files, one file at a time: the check
// either loads the content or names the fault; it never crashes or throws anything else.
TEST(ContentMutationTest, DamagedContentIsANamedErrorOrAGoodLoad) {
    ContentRules::Register();
    ContentCopy content("mutations");
    std::vector<std::string> files;
    for (auto& entry : std::filesystem::recursive_directory_iterator(content.Root()))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path().lexically_relative(content.Root()).generic_string());
    // A directory is listed in no particular order; without sorting, the same seed would pick
    // different files on different machines.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    Mutator mutator(20261230);
    // Files are chosen from a separate source, so the choice does not depend on how many draws
    // Mutate makes.
    std::mt19937 choose(7);
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        const std::string& file = files[std::uniform_int_distribution<std::size_t>(0, files.size() - 1)(choose)];
        const std::string original = content.Read(file);
        std::string what;
        content.Write(file, mutator.Mutate(original, what));
        // Placed after Mutate, which fills in `what`, so that a failure tells the file and the
        // edit.
        SCOPED_TRACE(file + ": " + what);
        // A load without any exception is a pass as well, since some edits leave the content good.
        // The ContentError handler stands first, so only other exceptions reach the second one.
        try {
            platform::ContentLibrary library(content.Root());
            library.CheckAll();
        } catch (const platform::ContentError& e) {
            ++refused;
            EXPECT_NE(std::string(e.what()).find(".json"), std::string::npos) << "no file named: " << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a content error: " << e.what();
        }
        // Neither handler leaves the loop, so the original is restored every time and damage never
        // adds up across rounds.
        content.Write(file, original);
    }
    // Since good loads pass, a check that refused nothing would otherwise go unnoticed.
    EXPECT_GT(refused, 0) << "the mutations should damage something";
}

}  // namespace
