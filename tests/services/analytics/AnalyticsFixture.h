#pragma once
#include "EngineTest.h"
#include "RecordingAnalytics.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/AnalyticsTimer.h"

namespace pellmora::test {

// The analytics object as the scene authors it (tracker, then manager) over recording services.
class AnalyticsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        recording = std::make_unique<platform::RecordingAnalytics>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        recording.reset();
    }

    platform::Node* CreateAnalyticsObject() {
        platform::Node* object = engine->CreateObject("Analytics");
        object->Add<AnalyticsTimer>();
        object->Add<AnalyticsManager>();
        return object;
    }

    std::unique_ptr<platform::RecordingAnalytics> recording;
};

}  // namespace pellmora::test
