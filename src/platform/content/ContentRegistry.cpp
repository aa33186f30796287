#include "platform/content/ContentRegistry.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

namespace platform {

namespace {
// Function-local tables, so registrars in other files' static initialisers find them built.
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

// Registering the same type again is harmless (tests do it); one name for two types is a bug.
template <class Table, class Type>
bool Insert(Table& table, Type type, const char* kind) {
    auto it = table.find(type.name);
    if (it != table.end() && it->second.type != type.type)
        throw std::logic_error(std::string(kind) + " name \"" + type.name + "\" is registered for two types");
    std::string name = type.name;
    table.insert_or_assign(std::move(name), std::move(type));
    return true;
}
}  // namespace

bool ContentRegistry::Add(ComponentType type) { return Insert(Components(), std::move(type), "component"); }
bool ContentRegistry::Add(AssetType type) { return Insert(Assets(), std::move(type), "asset"); }

bool ContentRegistry::AddEnum(std::type_index type, EnumNames names) {
    Enums().insert_or_assign(type, std::move(names));
    return true;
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
