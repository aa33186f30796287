/*
 * Declares small components and assets whose members the content library fills from JSON, plus the
 * lookup of fixture directories. Probe carries the wide range of field kinds, Settings and Level
 * cover shared and nested data, and the types with fields name them in a static Describe.
 */
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/math/Curve.h"

// Types the content tests register: one field of every supported kind.
namespace content_test {

// The numeric values have to match the name table given to RegisterEnum: 0, 1, 2.
enum class Flavour { Plain, Spicy, Sour };

struct Level {
    int cost = 0;
    std::string label = "none";
    static void Describe(platform::Fields<Level>& f);
};

struct Settings {
    double rate = 1.0;
    std::vector<Level> levels;
    platform::Curve curve;
    Flavour flavour = Flavour::Plain;
    // A plain pointer to a shared asset, not owned here, so two Settings can refer to each other.
    Settings* partner = nullptr;
    platform::TemplateRef spawn;
    static void Describe(platform::Fields<Settings>& f);
};

struct Other {
    int x = 0;
    static void Describe(platform::Fields<Other>& f);
};

struct Probe : platform::Component {
    bool flag = false;
    int count = 7;
    std::int64_t big = 0;
    float speed = 0.0f;
    double precise = 0.0;
    std::string label = "unset";
    Flavour flavour = Flavour::Plain;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{0.0f};
    platform::Curve curve;
    Level level;
    std::vector<Level> levels;
    std::vector<int> numbers;
    std::vector<bool> switches;
    std::vector<Flavour> flavours;
    platform::Ref<platform::Node> target;
    platform::Ref<platform::Transform> anchor;
    platform::Ref<Probe> peer;
    std::vector<platform::Ref<platform::Node>> targets;
    Settings* settings = nullptr;
    std::vector<Settings*> allSettings;
    platform::TemplateRef spawn;

    // Lets a test look at the probe at the moment the engine creates it.
    static std::function<void(Probe&)> onCreate;
    // The hook is shared by all probes, so one left set also runs for probes created later.
    void OnCreate() override {
        if (onCreate) onCreate(*this);
    }
    static void Describe(platform::Fields<Probe>& f);
};

// A component without fields.
struct Marker : platform::Component {};

}  // namespace content_test

namespace content_test {
// Finds fixtures beside this header through __FILE__, so the source tree must still be there when
// the tests run.
inline std::filesystem::path FixtureRoot(const char* name) {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}
}  // namespace content_test
