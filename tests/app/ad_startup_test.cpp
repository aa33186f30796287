/*
 * Parses a command line, installs the advert service on the test engine from the content and the
 * two parsed switches, then reads back the settings the service holds.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "app/AdStartup.h"
#include "app/CommandLine.h"
#include "platform/content/ContentLibrary.h"
#include "platform/services/ads/LocalAdService.h"

namespace {

struct StartCase {
    std::vector<std::string> args;
    bool enabled;
    bool closeWhenDone;
};

class AdStartupTest : public pellmora::test::EngineTest, public ::testing::WithParamInterface<StartCase> {};

// The authored settings reach the service; the command line adds the headless self-closing
// and the switch that turns adverts off.
TEST_P(AdStartupTest, TheLocalServiceGetsTheAuthoredSettings) {
    const StartCase& c = GetParam();
    const CommandLine cl = CommandLine::Parse(c.args);
    ASSERT_TRUE(cl.error.empty()) << cl.error;
    platform::ContentLibrary content(platform::ContentLibrary::DefaultRoot());
    InstallAdService(*engine, content, cl.headless, cl.noAds);
    // The cast also checks which service was installed; the assertion ends the test before a null
    // pointer is read.
    auto* service = dynamic_cast<platform::LocalAdService*>(platform::AdService::Of(*engine));
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->Settings().enabled, c.enabled);
    EXPECT_EQ(service->Settings().closeWhenDone, c.closeWhenDone);
    // The two durations are expected alike in every case, so neither switch may change them.
    EXPECT_DOUBLE_EQ(service->Settings().loadSeconds, 1.0);
    EXPECT_DOUBLE_EQ(service->Settings().advertSeconds, 5.0);
}

// The switches act independently: with both given, adverts are off and closeWhenDone is still
// true.
INSTANTIATE_TEST_SUITE_P(Switches, AdStartupTest,
                         ::testing::Values(StartCase{{}, true, false}, StartCase{{"--headless"}, true, true},
                                           StartCase{{"--no-ads"}, false, false},
                                           StartCase{{"--headless", "--no-ads"}, false, true}));

}  // namespace
