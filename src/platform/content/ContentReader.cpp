#include "platform/content/ContentReader.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentRegistry.h"
#include "platform/content/TreeBuilder.h"

namespace platform {

using nlohmann::json;

namespace {
std::string Quote(const std::string& text) { return "\"" + text + "\""; }
}  // namespace

ContentReader::ContentReader(ContentLibrary& library, std::string file, std::string node, TreeBuilder* tree, GameObject* self)
    : _library(library), _file(std::move(file)), _node(std::move(node)), _tree(tree), _self(self) {}

std::string ContentReader::Location() const {
    std::string out = _file;
    if (!_node.empty()) out += ": node " + Quote(_node);
    if (!_component.empty()) out += ": component " + Quote(_component);
    if (!_field.empty()) out += ": field " + Quote(_field);
    return out;
}

void ContentReader::Fail(const std::string& what) const { throw ContentError(Location() + ": " + what); }

void ContentReader::Expected(const std::string& what, const json& found) const {
    // A whole object in a message would bury the point.
    std::string shown = found.dump();
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    Fail("expected " + what + ", found " + shown);
}

ContentReader::Step ContentReader::Enter(std::string_view field) {
    std::size_t length = _field.size();
    if (!_field.empty()) _field += '.';
    _field += field;
    return Step(*this, length);
}

ContentReader::Step ContentReader::Enter(std::size_t index) {
    std::size_t length = _field.size();
    _field += "[" + std::to_string(index) + "]";
    return Step(*this, length);
}

bool ContentReader::Bool(const json& j) {
    if (!j.is_boolean()) Expected("true or false", j);
    return j.get<bool>();
}

double ContentReader::Number(const json& j, double limit) {
    if (!j.is_number()) Expected("a number", j);
    double value = j.get<double>();
    if (!std::isfinite(value) || std::abs(value) > limit) Fail("the number " + j.dump() + " is out of range");
    return value;
}

std::int64_t ContentReader::SignedInteger(const json& j, std::int64_t min, std::int64_t max) {
    if (!j.is_number_integer()) Expected("an integer", j);
    bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                                       : j.get<std::int64_t>() >= min && j.get<std::int64_t>() <= max;
    if (!fits) Fail("the integer " + j.dump() + " is out of range");
    return j.is_number_unsigned() ? static_cast<std::int64_t>(j.get<std::uint64_t>()) : j.get<std::int64_t>();
}

std::uint64_t ContentReader::UnsignedInteger(const json& j, std::uint64_t max) {
    if (!j.is_number_integer()) Expected("an integer", j);
    bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= max : j.get<std::int64_t>() >= 0 &&
                                                                            static_cast<std::uint64_t>(j.get<std::int64_t>()) <= max;
    if (!fits) Fail("the integer " + j.dump() + " is out of range");
    return j.is_number_unsigned() ? j.get<std::uint64_t>() : static_cast<std::uint64_t>(j.get<std::int64_t>());
}

std::string ContentReader::String(const json& j) {
    if (!j.is_string()) Expected("a string", j);
    return j.get<std::string>();
}

std::size_t ContentReader::ArraySize(const json& j) {
    if (!j.is_array()) Expected("an array", j);
    return j.size();
}

std::size_t ContentReader::ArraySize(const json& j, std::size_t size) {
    if (!j.is_array() || j.size() != size) Expected("an array of " + std::to_string(size) + " numbers", j);
    return size;
}

const json& ContentReader::At(const json& j, std::size_t index) { return j[index]; }

void ContentReader::Members(const json& object, std::initializer_list<std::string_view> reserved,
                            const std::function<bool(std::string_view, const json&)>& read) {
    if (!object.is_object()) Expected("an object", object);
    for (auto& [key, value] : object.items()) {
        if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
        auto step = Enter(key);
        if (!read(key, value)) Fail("unknown field");
    }
}

std::string ContentReader::SingleKey(const json& j, const char* key) const {
    auto it = j.is_object() && j.size() == 1 ? j.find(key) : j.end();
    if (!j.is_object() || it == j.end() || !it->is_string() || it->get<std::string>().empty())
        Expected(std::string("{\"") + key + "\": \"...\"}", j);
    return it->get<std::string>();
}

void* ContentReader::Asset(const json& j, std::type_index type) {
    if (j.is_null()) return nullptr;
    std::string id = SingleKey(j, "asset");
    if (!_library.HasFile(id + ".json")) Fail("unknown asset " + Quote(id));
    const AssetType& declared = _library.AssetTypeOf(id);
    if (declared.type != type) Fail("asset " + Quote(id) + " is a " + declared.name + ", expected a " + TypeName(type));
    return _library.LoadAsset(id, type);
}

TemplateRef ContentReader::Template(const json& j) {
    if (j.is_null()) return {};
    std::string id = SingleKey(j, "template");
    if (!_library.HasFile("templates/" + id + ".json")) Fail("unknown template " + Quote(id));
    _library.Document("templates/" + id + ".json");  // a malformed file is reported now, not in play
    return TemplateRef(_library, id);
}

AnimationCurve ContentReader::Curve(const json& j) {
    if (!j.is_array()) Expected("an array of keys", j);
    auto number = [&](const json& v, float& out) {
        if (v.is_string() && (v == "Infinity" || v == "-Infinity")) {
            out = (v == "Infinity" ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
            return;
        }
        out = static_cast<float>(Number(v, std::numeric_limits<float>::max()));
    };
    AnimationCurve curve;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& k = j[i];
        auto step = Enter(i);
        Keyframe key;
        if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
            float* parts[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
            for (std::size_t p = 0; p < k.size(); ++p) number(k[p], *parts[p]);
        } else if (k.is_object()) {
            for (auto& [name, value] : k.items()) {
                auto at = Enter(name);
                if (name == "time") {
                    number(value, key.time);
                } else if (name == "value") {
                    number(value, key.value);
                } else if (name == "inTangent") {
                    number(value, key.inTangent);
                } else if (name == "outTangent") {
                    number(value, key.outTangent);
                } else {
                    Fail("unknown field");
                }
            }
        } else {
            Expected("[time, value, inTangent, outTangent] or an object with those names", k);
        }
        if (!std::isfinite(key.time)) Fail("a key needs a finite time");
        if (curve.AddKey(key) < 0) Fail("a second key at time " + json(key.time).dump());
    }
    return curve;
}

int ContentReader::EnumValue(std::type_index type, const json& j) {
    const EnumNames* names = ContentRegistry::FindEnum(type);
    if (!names) Fail("the enum " + TypeName(type) + " has no registered names");
    if (j.is_string()) {
        for (auto& [name, value] : *names)
            if (name == j.get<std::string>()) return value;
    } else if (j.is_number_integer()) {
        for (auto& [name, value] : *names)
            if (j == value) return value;
    } else {
        Expected("a name or an integer", j);
    }
    std::string known;
    for (auto& [name, value] : *names) known += (known.empty() ? "" : ", ") + name;
    Fail("unknown value " + j.dump() + " (one of " + known + ")");
}

void ContentReader::DeferObject(const json& j, std::function<std::string(GameObject&)> assign) {
    if (j.is_null()) return;
    std::string path = SingleKey(j, "ref");
    if (!_tree || !_self) Fail("object references are allowed only in scenes and templates");
    _tree->Defer([tree = _tree, self = _self, path, where = Location(), assign = std::move(assign)] {
        GameObject* target = tree->Find(*self, path);
        if (!target) throw ContentError(where + ": no object at path " + Quote(path));
        std::string error = assign(*target);
        if (!error.empty()) throw ContentError(where + ": " + error);
    });
}

std::string ContentReader::TypeName(std::type_index type) {
    std::string registered = ContentRegistry::NameOf(type);
    if (!registered.empty()) return registered;
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

}  // namespace platform
