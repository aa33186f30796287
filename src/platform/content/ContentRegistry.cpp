/*
 * Keeps the program-wide tables that tie names in content and C++ types to the functions that
 * build, read and check them. Components and assets are keyed by name, enums and checks by type.
 * The Add functions fill the tables and the Find functions hand out pointers into them, which stay
 * valid because entries are replaced in place and nothing here erases one.
 */
#include "platform/content/ContentRegistry.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

namespace platform {

namespace {
// Function-local tables, so registrars in other files' static initializers find them built.
std::map<std::string, ComponentType, std::less<>>& Components() {
    static std::map<std::string, ComponentType, std::less<>> table;
    return table;
}
std::map<std::string, AssetType, std::less<>>& Assets() {
    static std::map<std::string, AssetType, std::less<>> table;
    return table;
}
std::unordered_map<std::type_index, EnumNames>& Enums() {
    static std::unordered_map<std::type_index, EnumNames> table;
    return table;
}

std::unordered_map<std::type_index, std::vector<std::function<void(const void*, ContentReader&)>>>& Checks() {
    static std::unordered_map<std::type_index, std::vector<std::function<void(const void*, ContentReader&)>>> table;
    return table;
}

// Registering the same type again is harmless (tests do it); one name for two types is a bug.
template <class Table, class Type>
bool Insert(Table& table, Type type, const char* kind) {
    // The lookup is by name alone: the same name and type replaces the entry's functions, a
    // different type throws, and one type under two names is accepted.
    auto it = table.find(type.name);
    if (it != table.end() && it->second.type != type.type)
        throw std::logic_error(std::string(kind) + " name \"" + type.name + "\" is registered for two types");
    // The key is copied out first, since the name lives inside the value moved in the same call.
    std::string name = type.name;
    table.insert_or_assign(std::move(name), std::move(type));
    return true;
}
}  // namespace

bool ContentRegistry::Add(ComponentType type) { return Insert(Components(), std::move(type), "component"); }
bool ContentRegistry::Add(AssetType type) { return Insert(Assets(), std::move(type), "asset"); }

bool ContentRegistry::AddEnum(std::type_index type, EnumNames names) {
    // Unlike Insert, a second list for the same enum replaces the first with no conflict test.
    Enums().insert_or_assign(type, std::move(names));
    return true;
}

bool ContentRegistry::AddCheck(std::type_index type, std::function<void(const void*, ContentReader&)> check) {
    Checks()[type].push_back(std::move(check));
    return true;
}

// Only AddCheck creates entries, and it adds a check at once, so a present key means at least one
// check.
bool ContentRegistry::HasChecks(std::type_index type) { return Checks().contains(type); }

namespace {
std::vector<std::function<void(ContentLibrary&)>>& ContentChecks() {
    static std::vector<std::function<void(ContentLibrary&)>> list;
    return list;
}
}  // namespace

bool ContentRegistry::RegisterContentCheck(std::function<void(ContentLibrary&)> check) {
    ContentChecks().push_back(std::move(check));
    return true;
}

void ContentRegistry::CheckContent(ContentLibrary& library) {
    for (auto& check : ContentChecks()) check(library);
}

// The object must really be of the given type, because the wrapper made in RegisterCheck casts the
// void pointer back without a test.
void ContentRegistry::Check(std::type_index type, const void* object, ContentReader& r) {
    auto it = Checks().find(type);
    if (it == Checks().end()) return;
    for (auto& check : it->second) check(object, r);
}

// Copying a prepared tree asks this for every component, so the answers are kept (the
// table's entries stay where they are when a type registers again).
const ComponentType* ContentRegistry::FindComponent(std::type_index type) {
    static std::unordered_map<std::type_index, const ComponentType*> known;
    if (auto it = known.find(type); it != known.end()) return it->second;
    // Only hits are kept, so a type missing now can still be found after a later registration. A
    // type with two names yields the one that sorts first.
    for (auto& [name, t] : Components())
        if (t.type == type) return known[type] = &t;
    return nullptr;
}

const ComponentType* ContentRegistry::FindComponent(std::string_view name) {
    auto it = Components().find(name);
    return it == Components().end() ? nullptr : &it->second;
}

const AssetType* ContentRegistry::FindAsset(std::string_view name) {
    auto it = Assets().find(name);
    return it == Assets().end() ? nullptr : &it->second;
}

const EnumNames* ContentRegistry::FindEnum(std::type_index type) {
    auto it = Enums().find(type);
    return it == Enums().end() ? nullptr : &it->second;
}

std::string ContentRegistry::NameOf(std::type_index type) {
    for (auto& [name, t] : Components())
        if (t.type == type) return name;
    for (auto& [name, t] : Assets())
        if (t.type == type) return name;
    return {};
}

}  // namespace platform
