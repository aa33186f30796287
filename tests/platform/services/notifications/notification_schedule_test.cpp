/*
 * Checks how a notification schedule lives in its file: what happens to an unreadable file, when
 * the file is read again, and how entries are cut to their limits. A test fills Entries(), calls
 * Save(), then has a second NotificationSchedule on the same path call Refresh() and compares what
 * arrived. The two objects share nothing but that file, so whatever the reader sees has passed
 * through the written form.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/log/Log.h"
#include "platform/services/notifications/NotificationSchedule.h"

namespace {

namespace fs = std::filesystem;
using platform::DateTime;
using platform::NotificationSchedule;
using platform::TimeSpan;

class NotificationScheduleTest : public ::testing::Test {
protected:
    void SetUp() override { file = NotificationSchedule::FileIn(folder); }

    // The leading number, text and last field are the same for all reminders, so two of them in
    // one schedule differ by title and fire time.
    static NotificationSchedule::Entry Reminder(const std::string& title, std::optional<TimeSpan> repeat = {}) {
        return {{1, title, "text", DateTime::Now(), repeat}, "daily_notification"};
    }
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().starts_with("notifications.json.unreadable-")) out.push_back(e.path());
        return out;
    }

    // Must stay declared before folder, whose initializer calls dir.path(); members are
    // initialized in declaration order.
    pellmora::test::TempDir dir{"schedule"};
    const fs::path folder = dir.path();
    fs::path file;
};

// Whatever sits at the schedule's name and cannot be read as one is moved aside once, with one
// line, never deleted; the schedule starts empty and is written afresh.
TEST_F(NotificationScheduleTest, WhatCannotBeReadIsMovedAsideOnceAndAFreshScheduleIsWritten) {
    const fs::path elsewhere = folder / "elsewhere.json";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // The cases fail at different stages: broken JSON, valid JSON whose entries is a number, one
    // byte over the size limit, nesting deep enough to exhaust a recursive parser's stack, and
    // names that are not regular files. Opening a fifo for reading blocks until a writer comes, so
    // a plain open would hang here.
    const std::vector<Case> cases = {
        {"damaged", [](const fs::path& f) { std::ofstream(f) << "{\"entries\": [ not json"; }},
        {"no schedule", [](const fs::path& f) { std::ofstream(f) << "{\"channels\": {}, \"entries\": 5}"; }},
        {"oversized",
         [](const fs::path& f) { std::ofstream(f) << std::string(NotificationSchedule::kMaxFileBytes + 1, ' '); }},
        {"nested", [](const fs::path& f) { std::ofstream(f) << std::string(300000, '[') + std::string(300000, ']'); }},
        {"folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        {"fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"link",
         [&](const fs::path& f) {
             // The target is a well-formed schedule, so it is the link itself that gets refused.
             std::ofstream(elsewhere) << "{\"channels\": {}, \"entries\": []}";
             fs::create_symlink(elsewhere, f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty folder so SetAside() counts this case's file alone. The link case
        // has to stay last, since another pass would wipe elsewhere.json before the check after
        // the loop.
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(file);
        platform::LogCapture log;
        NotificationSchedule schedule(file);
        // The first refresh moves the file away and later ones find nothing at the name, so ten
        // calls still give one warning and one file set aside.
        for (int second = 0; second < 10; ++second) schedule.Refresh();
        EXPECT_TRUE(schedule.Entries().empty());
        EXPECT_EQ(log.CountContaining("Notifications: the schedule", platform::LogLevel::Warning), 1);
        EXPECT_EQ(SetAside().size(), 1u);
        schedule.Entries().push_back(Reminder("After"));
        ASSERT_TRUE(schedule.Save());
        NotificationSchedule reader(file);
        reader.Refresh();
        ASSERT_EQ(reader.Entries().size(), 1u);
        // The same capture is still running, so saving and reading back added no warning.
        EXPECT_EQ(log.CountContaining("Notifications:", platform::LogLevel::Warning), 1);
    }
    EXPECT_TRUE(fs::is_regular_file(elsewhere)) << "the link's target is left alone";
}

TEST_F(NotificationScheduleTest, TheFileIsReadAgainOnlyWhenItChanged) {
    NotificationSchedule writer(file), reader(file);
    writer.Entries().push_back(Reminder("First"));
    ASSERT_TRUE(writer.Save());
    EXPECT_TRUE(reader.Refresh());
    EXPECT_FALSE(reader.Refresh());
    EXPECT_FALSE(writer.Refresh()) << "a schedule does not read back its own write";
    writer.Entries().push_back(Reminder("Second"));
    ASSERT_TRUE(writer.Save());
    EXPECT_TRUE(reader.Refresh());
    EXPECT_EQ(reader.Entries().size(), 2u);
    // A vanished file counts as a change: Refresh() reports true and the old entries are dropped.
    fs::remove(file);
    EXPECT_TRUE(reader.Refresh());
    EXPECT_TRUE(reader.Entries().empty());
}

// Titles and texts are cut at a character, and a repeat comes no more often than the minimum,
// whether the entry was sent or read from a file.
TEST_F(NotificationScheduleTest, EntriesAreKeptWithinTheirBounds) {
    const std::string accent = "\xC3\xA9";  // one character, two bytes, across the title's limit
    // The title is one byte over the limit: kMaxTitleBytes - 1 letters plus a two-byte character.
    // Cutting at the limit would leave half a character, so the whole character goes and
    // kMaxTitleBytes - 1 bytes remain.
    NotificationSchedule::Entry entry =
        Reminder(std::string(NotificationSchedule::kMaxTitleBytes - 1, 'a') + accent, TimeSpan{1});
    entry.notification.text = std::string(100000, 't');
    NotificationSchedule writer(file);
    writer.Entries().push_back(entry);
    ASSERT_TRUE(writer.Save());
    NotificationSchedule reader(file);
    reader.Refresh();
    ASSERT_EQ(reader.Entries().size(), 1u);
    const platform::LocalNotification& read = reader.Entries()[0].notification;
    EXPECT_EQ(read.title, std::string(NotificationSchedule::kMaxTitleBytes - 1, 'a'));
    EXPECT_EQ(read.text.size(), NotificationSchedule::kMaxTextBytes);
    EXPECT_EQ(read.repeatInterval, NotificationSchedule::MinimumRepeat());
    // A zero repeat means no repeat and is not raised to the minimum, unlike the TimeSpan{1}
    // above.
    EXPECT_EQ(NotificationSchedule::Bounded(Reminder("None", TimeSpan{0})).notification.repeatInterval, std::nullopt);

    // Taken as a copy before MarkShown moves the entry's fireTime on, because read refers to that
    // same entry.
    const DateTime now = read.fireTime;
    ASSERT_TRUE(reader.MarkShown(reader.Entries()[0], now));
    EXPECT_GE(reader.Entries()[0].notification.fireTime, now + NotificationSchedule::MinimumRepeat());
    EXPECT_TRUE(reader.Due(now + TimeSpan::FromMinutes(1)).empty());
}

}  // namespace
