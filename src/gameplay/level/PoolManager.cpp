/*
 * Copies a character template on request and keeps track of the copies so that they can be removed
 * one by one or all together. OnCreate publishes the shared instance and sorts the authored
 * templates, and Spawn relies on that order to pick a template by number. The engine owns the
 * copies; the list here holds references that turn empty when a copy is destroyed elsewhere.
 */
#include "gameplay/level/PoolManager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/content/ContentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"

static const bool kStatics = platform::Statics::Register(&PoolManager::ResetStatics);
// These numbers must match the enum's values, since MemberName looks a name up by number.
static const bool kTemplateTypeNames =
    platform::ContentRegistry::RegisterEnum<TemplateType>({{"Customer", 0}, {"Assistant", 1}, {"Doctor", 2}});
static const bool kRegistered = platform::ContentRegistry::RegisterComponent<PoolManager>("PoolManager");

platform::Ref<PoolManager> PoolManager::instance;

namespace {
// The member's name for the log, or its number when the value is none of the members.
std::string MemberName(TemplateType type) {
    // For example, 1 gives "Assistant", while 7 matches no member and gives "7".
    const int value = static_cast<int>(type);
    if (const platform::EnumNames* names = platform::ContentRegistry::FindEnum(typeid(TemplateType)))
        for (const auto& [name, member] : *names)
            if (member == value) return name;
    return std::to_string(value);
}
}  // namespace

void PoolModel::Describe(platform::Fields<PoolModel>& f) {
    f.Field("template", &PoolModel::template_);
    f.Field("templateType", &PoolModel::templateType);
}

void PoolManager::Describe(platform::Fields<PoolManager>& f) { f.Field("poolModels", &PoolManager::poolModels); }

void PoolManager::ResetStatics() { instance.Reset(); }

// Sorting lets Spawn index the templates by type, whatever order they were authored in.
void PoolManager::OnCreate() {
    instance = this;
    // Index and type agree when each type is listed once: Doctor, Customer, Assistant becomes
    // Customer, Assistant, Doctor, so Spawn(Doctor) reads index 2.
    std::stable_sort(poolModels.begin(), poolModels.end(),
                     [](const PoolModel& a, const PoolModel& b) { return a.templateType < b.templateType; });
}

platform::Transform* PoolManager::Spawn(TemplateType type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value >= static_cast<int>(poolModels.size())) {
        platform::Log::Error("Template type not found in the poolModels array: " + MemberName(type));
        return nullptr;
    }
    std::unique_ptr<platform::Node> copy = poolModels[static_cast<std::size_t>(value)].template_.Clone();
    if (!copy) {
        platform::Log::Error("No template is set for the template type " + MemberName(type));
        return nullptr;
    }
    // Ownership moves to the engine here, so from now on the copy is reached through the returned
    // pointer.
    platform::Node* spawned = engine().Adopt(std::move(copy), &node());
    _spawnedItems.emplace_back(spawned);
    return &spawned->transform();
}

void PoolManager::RemoveCharacter(platform::Node* object) {
    if (!object) return;
    // The search comes before Destroy, because a reference to a destroyed node reads as empty and
    // would no longer match.
    auto entry = std::find_if(_spawnedItems.begin(), _spawnedItems.end(),
                              [object](const platform::Ref<platform::Node>& item) { return item.Get() == object; });
    if (entry != _spawnedItems.end()) _spawnedItems.erase(entry);
    engine().Destroy(object);
}

// Entries stay in the list: the ones already gone read as empty and are passed over.
void PoolManager::OnReset() {
    for (const platform::Ref<platform::Node>& item : _spawnedItems)
        if (item) engine().Destroy(item.Get());
}
