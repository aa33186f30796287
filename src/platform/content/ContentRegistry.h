#pragma once
#include "platform/content/JsonValue.h"
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/content/ContentReader.h"
#include "platform/content/Fields.h"
#include "platform/core/Component.h"

namespace platform {

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(const JsonValue&, Component&, ContentReader&)> read;
    // The described fields and the enabled flag of a built component into a fresh one.
    std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

struct AssetType {
    std::string name;
    std::type_index type;
    std::function<std::shared_ptr<void>()> create;
    std::function<void(const JsonValue&, void*, ContentReader&)> read;
};

using EnumNames = std::vector<std::pair<std::string, int>>;

// The types content may name. Each registers with one line beside its definitions:
//   static const bool kRegistered = platform::ContentRegistry::RegisterComponent<InitGame>("InitGame");
// Registrations are made by static initializers and last for the whole program (no reset).
class ContentRegistry {
public:
    template <class T>
    static bool RegisterComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "a component type derives from Component");
        return Add(ComponentType{std::move(name), typeid(T),
                                 [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
                                 [](const JsonValue& j, Component& c, ContentReader& r) {
                                     Fields<T>::Of().Read(j, static_cast<T&>(c), r, {"type", "enabled"});
                                 },
                                 [](const Component& from, Component& to, const CloneMap& map) {
                                     to.SetEnabled(from.enabled());
                                     Fields<T>::Of().Copy(static_cast<const T&>(from), static_cast<T&>(to), map);
                                 }});
    }

    template <class T>
    static bool RegisterAsset(std::string name) {
        return Add(AssetType{std::move(name), typeid(T), [] { return std::shared_ptr<void>(std::make_shared<T>()); },
                             [](const JsonValue& j, void* asset, ContentReader& r) {
                                 Fields<T>::Of().Read(j, *static_cast<T*>(asset), r, {"type"});
                             }});
    }

    template <class E>
    static bool RegisterEnum(EnumNames names) {
        static_assert(std::is_enum_v<E>, "RegisterEnum takes an enum type");
        return AddEnum(typeid(E), std::move(names));
    }

    // A rule that loaded content must meet to be played (an empty list the game indexes, a
    // speed of zero). The rules run at the start-up check, after the type's fields are read;
    // a rule reports through the reader, which names the file, the node and the field.
    template <class T>
    static bool RegisterCheck(std::function<void(const T&, ContentReader&)> check) {
        return AddCheck(typeid(T), [check = std::move(check)](const void* object, ContentReader& r) {
            check(*static_cast<const T*>(object), r);
        });
    }
    // Runs the rules of the object's exact type; no rule, no error.
    static void Check(std::type_index type, const void* object, ContentReader& r);
    static bool HasChecks(std::type_index type);
    // A rule across files (ids that must differ from one asset to another). These run at the
    // end of the start-up check, once every asset is loaded; they report through a reader of
    // their own making, so the message names the file and field at fault.
    static bool RegisterContentCheck(std::function<void(ContentLibrary&)> check);
    static void CheckContent(ContentLibrary& library);

    static const ComponentType* FindComponent(std::string_view name);
    static const ComponentType* FindComponent(std::type_index type);
    static const AssetType* FindAsset(std::string_view name);
    static const EnumNames* FindEnum(std::type_index type);
    // The registered name of a component or asset type; empty when it has none.
    static std::string NameOf(std::type_index type);

private:
    static bool Add(ComponentType type);
    static bool Add(AssetType type);
    static bool AddEnum(std::type_index type, EnumNames names);
    static bool AddCheck(std::type_index type, std::function<void(const void*, ContentReader&)> check);
};

}  // namespace platform
