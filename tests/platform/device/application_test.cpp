/*
 * Checks which links Application::OpenURL lets through, how text is escaped for them, and where an
 * accepted link goes: into a recorded list by default, to a custom callback, or to xdg-open in a
 * process of its own. The opener, the record and the quit flag are static state, so the fixture
 * calls Statics::ResetAll before and after each test. The test of a successful system open puts a
 * shell script in place of xdg-open and reads back the record that the script leaves in a file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "PollUntil.h"
#include "TempDir.h"
#include "platform/core/Statics.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"

namespace {

using platform::Application;
using platform::LogCapture;
using platform::LogLevel;

// PATH points at an empty folder of the test's own for the length of each test, so nothing
// here can reach the desktop's real opener; a test that wants one writes a fake into `bin`.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied before setenv, which may invalidate the pointer from getenv. With no
        // PATH at all savedPath stays empty, and TearDown then unsets the variable instead of
        // leaving an empty one.
        if (const char* path = std::getenv("PATH")) savedPath = path;
        setenv("PATH", bin.c_str(), 1);
        platform::Statics::ResetAll();
    }
    void TearDown() override {
        // The reset comes before the real PATH returns, so the system opener is gone by the time a
        // real xdg-open could be found.
        platform::Statics::ResetAll();
        if (savedPath) {
            setenv("PATH", savedPath->c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }

    // An xdg-open that writes down its argument count, its first argument and where its
    // standard streams lead.
    void InstallFakeOpener() {
        const auto script = bin / "xdg-open";
        // The script sets its own PATH because the inherited one holds only `bin`, where there is
        // no readlink or mv. It asks for /proc/$$, the shell itself, since readlink's own output
        // is a pipe inside $(...). The record is written under a temporary name and then renamed,
        // so a reader that finds "call" finds it complete.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "PATH=/usr/bin:/bin\n"
                                 "streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                                 "out=\""
                              << (bin / "call").string()
                              << "\"\n"
                                 "printf '%s\\n' \"$#\" \"$1\" \"$streams\" > \"$out.tmp\"\n"
                                 "mv \"$out.tmp\" \"$out\"\n";
        // A file made by ofstream has no execute permission, and without it the script could not
        // be started.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    // The fake opener's record, once it has written it.
    std::optional<std::string> WaitForCall() {
        // The opener runs as a separate process and may finish after OpenURL has returned, so its
        // file is polled for. The result is empty if nothing appears within ten seconds.
        const auto call = bin / "call";
        if (!pellmora::test::PollUntil([&] { return std::filesystem::exists(call); }, std::chrono::seconds(10)))
            return std::nullopt;
        std::stringstream text;
        text << std::ifstream(call).rdbuf();
        return text.str();
    }

    std::optional<std::string> savedPath;
    pellmora::test::TempDir folder{"open"};
    // Must stay declared after `folder`, since members are initialised in order and this one reads
    // the folder's path.
    const std::filesystem::path bin = folder.path();
};

TEST_F(ApplicationTest, OnlyWebAndMailLinksAreOpened) {
    // Only http, https and mailto pass, and the case of the scheme does not matter.
    const char* accepted[] = {
        "http://example.com",
        "https://example.com/help?topic=a&b=c",
        "mailto:help@example.com?subject=Hi&body=%0AApp%20Info",
        "HTTPS://EXAMPLE.COM/",
        "MailTo:help@example.com",
    };
    // These fail in different ways: another scheme, no scheme, nothing after the scheme, or a good
    // link that is not at the very start of the text. The leading dash matters because a command
    // could take such an argument for an option.
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/file",
        "rm -rf",
        "rm -rf /; https://example.com",
        "xdg-open https://example.com",
        "https",
        "https:",
        "mailto:",
        "://example.com",
        "-https://example.com",
        "",
    };
    LogCapture log;
    for (const char* url : accepted) EXPECT_TRUE(Application::OpenURL(url)) << url;
    // Links are recorded in call order and exactly as given: the upper-case scheme is not
    // rewritten.
    EXPECT_EQ(Application::OpenedURLs(), std::vector<std::string>(std::begin(accepted), std::end(accepted)));
    EXPECT_EQ(log.lines.size(), 0u);

    for (const char* url : refused) {
        // Cleared on each turn so that the count of 1 belongs to this link alone.
        log.Clear();
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_EQ(log.CountContaining("Refused to open", LogLevel::Warning), 1) << url;
    }
    EXPECT_EQ(Application::OpenedURLs().size(), std::size(accepted));
    LogCapture schemeLog;
    Application::OpenURL("file:///etc/passwd");
    EXPECT_TRUE(schemeLog.Contains("\"file\""));
}

TEST_F(ApplicationTest, LinksWithControlCharactersAreRefused) {
    // The last entry gives its length, 20 characters of link plus the zero byte and the x. Without
    // the length the string would end at the zero byte and be an ordinary link that passes.
    const std::string refused[] = {
        "https://example.com/\n",      "mailto:help@example.com?subject=Hi\r\nBcc: all@example.com",
        "https://example.com/\x1b[2J", "https://example.com/\t",
        "https://example.com/\x7f",    std::string("https://example.com/\0x", 22),
    };
    for (const std::string& url : refused) {
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        ASSERT_EQ(log.lines.size(), 1u);
        // The whole line is compared, which also shows that the link is not repeated in it: its
        // control characters would otherwise end up in the log.
        EXPECT_EQ(log.lines[0].text, "Refused to open a link with control characters");
    }
    EXPECT_TRUE(Application::OpenedURLs().empty());
}

TEST_F(ApplicationTest, EscapedMailDraftPassesWhereTheRawTextWouldNot) {
    const std::string body = "\nApp Info:\nVersion: 0.1.0\n";
    const std::string prefix = "mailto:help@example.com?subject=" + Application::EscapeURL("[Pellmora] Help & Support");
    // The raw body has line feeds, which are control characters, so the draft is refused. Escaped,
    // each becomes %0A and passes.
    EXPECT_FALSE(Application::OpenURL(prefix + "&body=" + body));
    // Only the values are escaped, not the finished link: EscapeURL would also encode the ?, & and
    // = that separate its parts.
    const std::string escaped = prefix + "&body=" + Application::EscapeURL(body);
    EXPECT_TRUE(Application::OpenURL(escaped));
    EXPECT_EQ(Application::OpenedURLs(), std::vector<std::string>{escaped});
}

TEST_F(ApplicationTest, EscapeUrlEncodesEveryByteButTheUnreservedOnes) {
    const std::pair<std::string, std::string> cases[] = {
        {"[Pellmora] Help & Support", "%5BPellmora%5D%20Help%20%26%20Support"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a+b=c/d?e#f:g@h", "a%2Bb%3Dc%2Fd%3Fe%23f%3Ag%40h"},
        {"\nApp Info:\n", "%0AApp%20Info%3A%0A"},
        {"100%", "100%25"},
        {"caf\u00e9", "caf%C3%A9"},
        {"\u65e5\u672c", "%E6%97%A5%E6%9C%AC"},
        {"\U0001F600", "%F0%9F%98%80"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(Application::EscapeURL(text), escaped) << text;
}

TEST_F(ApplicationTest, CustomOpenerDecidesAndNullGoesBackToRecording) {
    std::vector<std::string> seen;
    // The callback returns false to show that its answer is what OpenURL returns. It captures
    // `seen` by reference, so it must not be called after this test ends; SetUrlOpener(nullptr)
    // below removes it.
    Application::SetUrlOpener([&seen](const std::string& url) {
        seen.push_back(url);
        return false;
    });
    EXPECT_FALSE(Application::OpenURL("https://example.com/a"));
    EXPECT_FALSE(Application::OpenURL("ftp://example.com/b"));
    // The ftp link never gets here: the scheme check runs before the custom opener, which
    // therefore cannot widen what is allowed.
    EXPECT_EQ(seen, std::vector<std::string>{"https://example.com/a"});
    EXPECT_TRUE(Application::OpenedURLs().empty());

    Application::SetUrlOpener(nullptr);
    EXPECT_TRUE(Application::OpenURL("https://example.com/c"));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Application::OpenedURLs(), std::vector<std::string>{"https://example.com/c"});
}

TEST_F(ApplicationTest, SystemOpenerGetsTheLinkAsOneArgumentWithoutAShell) {
    InstallFakeOpener();
    Application::UseSystemUrlOpener();
    // Every piece of this would do something in a shell.
    const std::string url = "https://example.com/?q=a b;touch \"$HOME/x\"&r=`id`|$(id)>'out' *";
    ASSERT_TRUE(Application::OpenURL(url));
    auto call = WaitForCall();
    ASSERT_TRUE(call) << "the fake opener never ran";
    // One argument holding the link unchanged means that nothing split or expanded it. The last
    // three lines are the script's input, output and error streams, all cut off from those of the
    // test.
    EXPECT_EQ(*call, "1\n" + url + "\n/dev/null\n/dev/null\n/dev/null\n");
    EXPECT_TRUE(Application::OpenedURLs().empty());
}

TEST_F(ApplicationTest, SystemOpenerThatCannotStartIsAWarning) {
    // No fake is installed, so the search through PATH finds no xdg-open. The caller must learn of
    // this through the return value as well as the log.
    Application::UseSystemUrlOpener();
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    EXPECT_EQ(log.CountContaining("Could not start xdg-open", LogLevel::Warning), 1);
}

TEST_F(ApplicationTest, ResetForgetsLinksQuitAndTheSystemOpener) {
    Application::OpenURL("https://example.com/");
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    // Set just before the reset so that a surviving system opener would show: with no xdg-open in
    // `bin`, the last OpenURL would return false and record nothing.
    Application::UseSystemUrlOpener();
    platform::Statics::ResetAll();

    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_TRUE(Application::OpenedURLs().empty());
    EXPECT_TRUE(Application::OpenURL("https://example.com/again"));
    EXPECT_EQ(Application::OpenedURLs(), std::vector<std::string>{"https://example.com/again"});
}

}  // namespace
