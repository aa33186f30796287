#pragma once
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

#include "EngineTest.h"
#include "platform/core/Node.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/PathRequester.h"
#include "platform/physics/BoxCollider.h"

namespace pellmora::test {

// A world of box floors and walls (floors have their top at y = 0) and characters that ask
// for paths across it.
class NavTest : public EngineTest {
protected:
    struct Answer {
        std::optional<platform::PathResult> result;
        std::int64_t frame = -1;  // frame in which the callback ran
        int calls = 0;
    };

    platform::NavMesh& Nav() { return platform::NavMesh::Of(*engine); }

    platform::BoxCollider* Box(const char* name, glm::vec3 center, glm::vec3 size, platform::BoxCollider::NavRole role,
                               float yawDegrees = 0.0f) {
        platform::Node* go = engine->CreateObject(name);
        go->transform().SetPosition(center);
        go->transform().SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        auto* box = go->Add<platform::BoxCollider>();
        box->size = size;
        box->navRole = role;
        return box;
    }
    // A floor whose walkable top is at y = 0.
    platform::BoxCollider* Floor(const char* name, glm::vec3 center, glm::vec2 sizeXZ, float yawDegrees = 0.0f) {
        return Box(name, {center.x, -0.1f, center.z}, {sizeXZ.x, 0.2f, sizeXZ.y}, platform::BoxCollider::WalkableFloor,
                   yawDegrees);
    }
    // A wall across the floor at x, from z0 to z1: 0.4 thick, standing two metres high.
    platform::BoxCollider* Wall(const char* name, float x, float z0, float z1) {
        return Box(name, {x, 1.0f, (z0 + z1) / 2}, {0.4f, 2.0f, z1 - z0}, platform::BoxCollider::Obstacle);
    }

    platform::PathRequester* Character(const char* name = "character") {
        return engine->CreateObject(name)->Add<platform::PathRequester>();
    }

    void Ask(platform::PathRequester* who, glm::vec3 from, glm::vec3 to, Answer& answer) {
        who->RequestPath(from, to, [this, &answer](const platform::PathResult& r) {
            answer.result = r;
            answer.frame = engine->Time().frameCount;
            ++answer.calls;
        });
    }

    // Runs frames until the answer comes, at most `limit` of them; false when it never came.
    bool AwaitAnswer(const Answer& answer, int limit = 20) {
        return RunUntil([&] { return answer.result.has_value(); }, limit * kFrame);
    }

    // One request from a fresh character, answered within a few frames.
    platform::PathResult PathBetween(glm::vec3 from, glm::vec3 to) {
        Answer answer;
        Ask(Character(), from, to, answer);
        EXPECT_TRUE(AwaitAnswer(answer)) << "no answer";
        return answer.result.value_or(platform::PathResult{true, "no answer", {}});
    }
};

}  // namespace pellmora::test
