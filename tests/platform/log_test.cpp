/*
 * Checks that control characters are escaped in logged text and that long values are cut.
 * Log::Quote is compared with exact results from a table and tried on a megabyte of input, and the
 * last test captures stderr to see a warning as it is written.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(LogQuote, EscapesWhatCouldSteerATerminalAndCutsLongTexts) {
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;
    };
    // A \x escape swallows every hex digit that follows, so the C1 literal is split before "31m".
    // The nul case passes its length, because a plain literal would end at the zero byte.
    const Case cases[] = {
        {"plain", "Money", "\"Money\""},
        {"empty", "", "\"\""},
        {"escape code", "\x1b[2J\x1b]0;title\x07", "\"\\x1b[2J\\x1b]0;title\\x07\""},
        {"line breaks", "a\nb\r\tc", "\"a\\nb\\r\\tc\""},
        {"nul and del", std::string("a\0b\x7f", 4), "\"a\\x00b\\x7f\""},
        {"C1 control",
         "a\xc2\x9b"
         "31m",
         "\"a\\u009b31m\""},
        {"quotes", "say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
        {"other UTF-8 kept", "caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
        {"exactly the limit", std::string(200, 'x'), "\"" + std::string(200, 'x') + "\""},
        {"one past the limit", std::string(201, 'x'), "\"" + std::string(200, 'x') + "\"... (201 bytes in all)"},
        // 200 two-byte characters fit; the cut never splits one.
        {"cut at a character",
         [] {
             std::string s;
             for (int i = 0; i < 201; ++i) s += "\xc3\xa9";
             return s;
         }(),
         [] {
             std::string s = "\"";
             for (int i = 0; i < 200; ++i) s += "\xc3\xa9";
             // The limit counts characters while the note counts bytes: 201 two-byte characters
             // are 402 bytes, of which 200 characters, or 400 bytes, are kept.
             return s + "\"... (402 bytes in all)";
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Log::Quote(c.text), c.quoted);
    }
}

TEST(LogQuote, AMegabyteValueStaysShort) {
    const std::string huge(1 << 20, '\x1b');
    const std::string quoted = Log::Quote(huge);
    // Each kept escape byte grows to four characters, so 200 of them take 800, plus the quotes and
    // the note.
    EXPECT_LT(quoted.size(), 1100u);
    EXPECT_NE(quoted.find("(1048576 bytes in all)"), std::string::npos);
}

TEST(LogStderr, LinesReachTheTerminalEscaped) {
    Log::SetStderr(true);
    Log::SetStderrLevel(LogLevel::Info);
    ::testing::internal::CaptureStderr();
    Log::Warning("bad \x1b[31mred\nsecond line");
    const std::string written = ::testing::internal::GetCapturedStderr();
    // The line break inside the message is written as a backslash and an n, so one message stays
    // one line; the real break at the end is the logger's own.
    EXPECT_EQ(written, "[warning] bad \\x1b[31mred\\nsecond line\n");
}

}  // namespace
}  // namespace platform
