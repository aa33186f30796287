/*
 * Checks that RegularFile reads and opens only regular files, and turns away FIFOs, folders and
 * unfollowed symbolic links with a reason in words. It also covers replacing a file's text and
 * moving whatever holds a path out of the way. The fixture lays out one entry of each kind in a
 * temporary folder, and the tests pick them by name.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "platform/device/RegularFile.h"

namespace {

namespace fs = std::filesystem;
using platform::RegularFile;
using ReadStatus = RegularFile::Contents::Status;

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is exactly 12 bytes long, so the limits of 12 and 11 below fall on either side
        // of it: a file as large as the limit is still read.
        std::ofstream(dir / "plain") << "twelve bytes";
        fs::create_symlink(dir / "plain", dir / "link");
        fs::create_directories(dir / "folder");
        mkfifo((dir / "fifo").c_str(), 0600);
    }
    pellmora::test::TempDir folder{"file"};
    const fs::path dir = folder.path();
};

// Nothing here may wait: a FIFO with no writer, opened the usual way, would hold the test.
TEST_F(RegularFileTest, OnlyARegularFileWithinTheLimitIsRead) {
    struct Case {
        const char* name;
        std::size_t limit;
        RegularFile::Links links;
        ReadStatus status;
        std::string reason;
    };
    // A missing file has a status of its own and no reason, so a caller can tell it from one that
    // is there but refused.
    const Case cases[] = {
        {"plain", 12, RegularFile::Links::Refuse, ReadStatus::Read, ""},
        {"plain", 11, RegularFile::Links::Refuse, ReadStatus::Refused, "larger than 11 bytes"},
        {"missing", 100, RegularFile::Links::Refuse, ReadStatus::Missing, ""},
        {"fifo", 100, RegularFile::Links::Refuse, ReadStatus::Refused, "a FIFO, not a regular file"},
        {"folder", 100, RegularFile::Links::Refuse, ReadStatus::Refused, "a folder, not a regular file"},
        {"link", 100, RegularFile::Links::Refuse, ReadStatus::Refused, "a symbolic link, not a regular file"},
        {"link", 100, RegularFile::Links::Follow, ReadStatus::Read, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit));
        const RegularFile::Contents read = RegularFile::Read(dir / c.name, c.limit, c.links);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.reason, c.reason);
        // A refused file yields no bytes at all, not even the part that would fit the limit.
        EXPECT_EQ(read.bytes, c.status == ReadStatus::Read ? "twelve bytes" : "");
    }
}

TEST_F(RegularFileTest, WritingIsRefusedWhereNoRegularFileIsAndAReplacementIsWhole) {
    std::string reason;
    // An ordinary open for writing would wait here until something opened the FIFO for reading.
    EXPECT_EQ(RegularFile::Open(dir / "fifo", O_WRONLY | O_CREAT | O_APPEND, reason), -1);
    EXPECT_EQ(reason, "a FIFO, not a regular file");
    const int fd = RegularFile::Open(dir / "new", O_WRONLY | O_CREAT | O_APPEND, reason);
    ASSERT_GE(fd, 0);
    // The descriptor handed out must be in blocking mode, however it was opened. The caller owns
    // it and closes it.
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "plain writes from here on";
    close(fd);

    // An empty string means success; otherwise Replace returns the error text.
    EXPECT_EQ(RegularFile::Replace(dir / "plain", "new text"), "");
    EXPECT_EQ(RegularFile::Read(dir / "plain", 100).bytes, "new text");
    // Replace goes through a neighbour with ".tmp" added to the name. A FIFO in that place stops
    // it, and the error names the neighbour, not the target.
    mkfifo((dir / "blocked.tmp").c_str(), 0600);
    EXPECT_EQ(RegularFile::Replace(dir / "blocked", "x"),
              (dir / "blocked.tmp").string() + ": a FIFO, not a regular file");

    // SetAside returns the new path, or an empty one with the reason filled in. The folder is
    // moved, not deleted, and its old name is free again.
    const fs::path aside = RegularFile::SetAside(dir / "folder", reason);
    ASSERT_FALSE(aside.empty()) << reason;
    EXPECT_TRUE(fs::is_directory(aside));
    EXPECT_FALSE(fs::exists(dir / "folder"));
}

}  // namespace
