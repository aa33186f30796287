#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/content/ContentError.h"
#include "platform/content/TemplateRef.h"
#include "platform/math/AnimationCurve.h"

namespace platform {

class ContentLibrary;
class GameObject;
class TreeBuilder;

// Where the loader is while it reads one node, component or asset, and the reads that need
// more than the JSON value at hand (assets, templates, enums, object references). Every error
// goes through Fail, so every message names the file, the node, the component and the field.
class ContentReader {
public:
    // `tree` and `self` are set for nodes of a scene or template, where object references are
    // resolved once the whole tree exists; assets have neither.
    ContentReader(ContentLibrary& library, std::string file, std::string node = {}, TreeBuilder* tree = nullptr,
                  GameObject* self = nullptr);

    void SetNode(std::string node) { _node = std::move(node); }
    void SetComponent(std::string type) { _component = std::move(type); }

    std::string Location() const;
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void Expected(const std::string& what, const nlohmann::json& found) const;

    // One step down the field path ("levels[2].cost"), undone when it goes out of scope.
    class Step {
    public:
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        ~Step() { _reader._field.resize(_length); }

    private:
        friend class ContentReader;
        Step(ContentReader& reader, std::size_t length) : _reader(reader), _length(length) {}
        ContentReader& _reader;
        std::size_t _length;
    };
    [[nodiscard]] Step Enter(std::string_view field);
    [[nodiscard]] Step Enter(std::size_t index);

    // Plain values; each fails with a message naming what was expected and what was found.
    bool Bool(const nlohmann::json& j);
    // A finite number no larger in magnitude than `limit`.
    double Number(const nlohmann::json& j, double limit);
    std::int64_t SignedInteger(const nlohmann::json& j, std::int64_t min, std::int64_t max);
    std::uint64_t UnsignedInteger(const nlohmann::json& j, std::uint64_t max);
    std::string String(const nlohmann::json& j);
    // The size of an array (of exactly `size` elements when given) and one of its elements.
    std::size_t ArraySize(const nlohmann::json& j);
    std::size_t ArraySize(const nlohmann::json& j, std::size_t size);
    const nlohmann::json& At(const nlohmann::json& j, std::size_t index);
    // Each member of an object but the `reserved` ones, inside its own field step; `read`
    // answers false for a key it does not know.
    void Members(const nlohmann::json& object, std::initializer_list<std::string_view> reserved,
                 const std::function<bool(std::string_view, const nlohmann::json&)>& read);

    // {"asset": "config/game"} or null; the asset must be of `type`.
    void* Asset(const nlohmann::json& j, std::type_index type);
    // {"template": "characters/customer"} or null.
    TemplateRef Template(const nlohmann::json& j);
    // An array of keys, each [time, value, inTangent, outTangent] (or [time, value]) or an
    // object with those names; "Infinity" and "-Infinity" stand for step tangents.
    AnimationCurve Curve(const nlohmann::json& j);
    // A registered name or one of the registered integers.
    int EnumValue(std::type_index type, const nlohmann::json& j);
    // {"ref": "Canvas/Splash/Bar"} or null. `assign` runs once the whole tree is built and
    // returns an error text when the object found does not fit.
    void DeferObject(const nlohmann::json& j, std::function<std::string(GameObject&)> assign);

    // The registered name of a component or asset type, or its C++ name.
    static std::string TypeName(std::type_index type);

private:
    std::string SingleKey(const nlohmann::json& j, const char* key) const;

    ContentLibrary& _library;
    std::string _file;
    std::string _node;
    std::string _component;
    std::string _field;
    TreeBuilder* _tree;
    GameObject* _self;
};

}  // namespace platform
