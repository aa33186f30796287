/*
 * Checks that saving a picture either replaces the file whole or leaves everything as it was. Each
 * test prepares the target path inside a temporary folder, saves noise there, and then looks at
 * both the path and the rest of the folder, where a leftover partial file would show. The last
 * test saves in a forked child, so the lowered file size limit and the ignored signal never touch
 * the test process.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "platform/log/Log.h"
#include "platform/render/Drawing.h"

namespace {

namespace fs = std::filesystem;

// A picture of w × h pixels of noise, which does not compress.
platform::Pixels Picture(int w, int h) {
    platform::Pixels p;
    p.width = w;
    p.height = h;
    // Widened before multiplying, so the product is not computed in int. 256 by 256 pixels take
    // 262144 bytes, far past the 4096 allowed in the last test.
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    // The start must not be zero: the shifts and xors below would then give zero forever. Being
    // fixed, it gives the same picture for the same size.
    std::uint32_t noise = 2463534242u;
    for (std::uint8_t& byte : p.rgba) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        byte = static_cast<std::uint8_t>(noise);
    }
    return p;
}

// A file that cannot be opened reads as an empty string, just as an empty file does.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SavePngTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Log::SetStderr(false); }
    void TearDown() override { platform::Log::SetStderr(true); }

    // Everything in the folder but `keep`: a picture that failed leaves no file behind.
    int Others(const fs::path& keep) const {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder)) n += entry.path() != keep;
        return n;
    }

    pellmora::test::TempDir dir{"png"};
    // Has to stay below dir, because members are initialized in the order they are declared.
    const fs::path folder = dir.path();
};

TEST_F(SavePngTest, APictureReplacesTheFileWholeAndLeavesNothingElse) {
    const fs::path file = folder / "shot.png";
    std::ofstream(file) << "an older picture";
    ASSERT_TRUE(Picture(8, 4).SavePng(file.string()));
    // A PNG file starts with one byte that is not text, followed by these three letters.
    EXPECT_EQ(Contents(file).substr(1, 3), "PNG");
    EXPECT_EQ(Others(file), 0);
}

// Whatever stands at the path and cannot take the picture is left exactly as it was.
TEST_F(SavePngTest, APathThatCannotTakeThePictureKeepsWhatIsThere) {
    struct Case {
        const char* what;
        // Sets up the obstacle and returns the path to save to; unchanged then looks at that path
        // after the attempt.
        std::function<fs::path(const fs::path&)> make;
        std::function<bool(const fs::path&)> unchanged;
    };
    const Case cases[] = {
        {"an empty folder",
         [](const fs::path& f) {
             fs::create_directory(f / "shot.png");
             return f / "shot.png";
         },
         [](const fs::path& p) { return fs::is_directory(p); }},
        {"a pipe",
         [](const fs::path& f) {
             ::mkfifo((f / "shot.png").c_str(), 0600);
             return f / "shot.png";
         },
         [](const fs::path& p) { return fs::is_fifo(p); }},
        {"a link to a file",
         [](const fs::path& f) {
             std::ofstream(f / "target") << "kept";
             // Link and target must both survive: renaming over the path would replace the link,
             // and writing through it would change the target.
             fs::create_symlink(f / "target", f / "shot.png");
             return f / "shot.png";
         },
         [](const fs::path& p) { return fs::is_symlink(p) && Contents(p) == "kept"; }},
        {"a folder that does not exist", [](const fs::path& f) { return f / "missing" / "shot.png"; },
         [](const fs::path& p) { return !fs::exists(p.parent_path()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three of the cases use the same name, so each one starts with an empty folder.
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path path = c.make(folder);
        EXPECT_FALSE(Picture(8, 4).SavePng(path.string()));
        EXPECT_TRUE(c.unchanged(path));
        EXPECT_LE(Others(path), 1) << "at most the link's own target";
    }
}

// The disk fills up in the middle of the picture: the file already there is not touched.
TEST_F(SavePngTest, AWriteThatFailsHalfWayKeepsTheOlderFile) {
    const fs::path file = folder / "shot.png";
    std::ofstream(file) << "an older picture";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child answers through its exit code alone and leaves by _exit, so it runs neither the
    // fixture's teardown nor the test runner's own ending.
    if (child == 0) {
        // Files may grow to 4 KB only; a write past that fails as on a full disk.
        ::signal(SIGXFSZ, SIG_IGN);
        // With the signal ignored, the oversized write returns an error instead of killing the
        // child.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(Picture(256, 256).SavePng(file.string()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only if the child ended normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the write failed";
    EXPECT_EQ(Contents(file), "an older picture");
    EXPECT_EQ(Others(file), 0);
}

}  // namespace
