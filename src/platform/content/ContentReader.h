#pragma once
#include "platform/content/JsonValue.h"
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/content/ContentError.h"
#include "platform/content/TemplateRef.h"
#include "platform/math/Curve.h"

namespace platform {

class ContentLibrary;
class Node;
class TreeBuilder;

// Where the loader is while it reads one node, component or asset, and the reads that need
// more than the JSON value at hand (assets, templates, enums, object references). Every error
// goes through Fail, so every message names the file, the node, the component and the field.
class ContentReader {
public:
    // `tree` and `self` are set for nodes of a scene or template, where object references are
    // resolved once the whole tree exists; assets have neither.
    ContentReader(ContentLibrary& library, std::string file, std::string node = {}, TreeBuilder* tree = nullptr,
                  Node* self = nullptr);

    ContentLibrary& Library() const { return _library; }
    void SetNode(std::string node) { _node = std::move(node); }
    void SetComponent(std::string type) { _component = std::move(type); }

    std::string Location() const;
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void Expected(const std::string& what, const JsonValue& found) const;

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
    bool Bool(const JsonValue& j);
    // A finite number no larger in magnitude than `limit`.
    double Number(const JsonValue& j, double limit);
    std::int64_t SignedInteger(const JsonValue& j, std::int64_t min, std::int64_t max);
    std::uint64_t UnsignedInteger(const JsonValue& j, std::uint64_t max);
    std::string String(const JsonValue& j);
    // The size of an array (of exactly `size` elements when given), and each of its elements
    // in order, inside its own field step.
    std::size_t ArraySize(const JsonValue& j);
    std::size_t ArraySize(const JsonValue& j, std::size_t size);
    void Elements(const JsonValue& j, const std::function<void(std::size_t, const JsonValue&)>& read);
    // A short JSON text of a value, for messages.
    static std::string Shown(const JsonValue& j);
    // Each member of an object but the `reserved` ones, inside its own field step; `read`
    // answers false for a key it does not know.
    void Members(const JsonValue& object, std::initializer_list<std::string_view> reserved,
                 const std::function<bool(std::string_view, const JsonValue&)>& read);

    // {"asset": "config/game"} or null; the asset must be of `type`.
    void* Asset(const JsonValue& j, std::type_index type);
    // {"template": "characters/customer"} or null.
    TemplateRef Template(const JsonValue& j);
    // An array of keys, each [time, value, inTangent, outTangent] (or [time, value]) or an
    // object with those names; "Infinity" and "-Infinity" stand for step tangents.
    Curve ReadCurve(const JsonValue& j);
    // A registered name or one of the registered integers.
    int EnumValue(std::type_index type, const JsonValue& j);
    // {"ref": "Canvas/Splash/Bar"} or null. `assign` runs once the whole tree is built and
    // returns an error text when the object found does not fit.
    void DeferObject(const JsonValue& j, std::function<std::string(Node&)> assign);

    // The registered name of a component or asset type, or its C++ name.
    static std::string TypeName(std::type_index type);

private:
    std::string SingleKey(const JsonValue& j, const char* key) const;

    ContentLibrary& _library;
    std::string _file;
    std::string _node;
    std::string _component;
    std::string _field;
    TreeBuilder* _tree;
    Node* _self;
};

}  // namespace platform
