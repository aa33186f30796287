/*
 * Turns parsed JSON values into checked C++ values, and reports a bad value as a ContentError that
 * says where it was found. The position is state shared by the reads: Elements and Members extend
 * the field path around each callback, and Fail puts the path into its message. Plain reads look
 * only at the JSON value, while asset and template reads go through the library, and enum reads
 * through the registry. Object references are checked for form at once but looked up later, by a
 * callback handed to the tree builder.
 */
#include "platform/content/ContentReader.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <limits>
#include <fmt/format.h>
#include <simdjson.h>

#include "platform/content/ContentLibrary.h"
#include "platform/content/ContentRegistry.h"
#include "platform/content/TreeBuilder.h"

namespace platform {

using json = simdjson::dom::element;
using simdjson::dom::element_type;

namespace {
std::string Quote(const std::string& text) { return "\"" + text + "\""; }
}  // namespace

ContentReader::ContentReader(ContentLibrary& library, std::string file, std::string node, TreeBuilder* tree, Node* self)
    : _library(library), _file(std::move(file)), _node(std::move(node)), _tree(tree), _self(self) {}

// Empty parts are left out, so an asset read without a node or component gives just the file and
// field. With all parts set the text looks like: a.json: node "Canvas": component "InitGame":
// field "levels[2].cost".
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
    Fail("expected " + what + ", found " + Shown(found));
}

std::string ContentReader::Shown(const json& j) {
    std::string shown = simdjson::to_string(j);
    // 57 bytes plus the three dots keep the cut text at 60, the longest that is shown whole.
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    return shown;
}

// The length is saved before the dot is added, so ending the step removes the dot as well. From
// "levels[2]" (length 9), entering "cost" gives "levels[2].cost", and the step's destructor cuts
// back to 9. Keep the returned Step in a named variable for as long as the value is read, and let
// nested steps end in reverse order, since each one simply resizes the shared path.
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
    if (!j.is_bool()) Expected("true or false", j);
    // Reading without an error check is valid only because the type was tested above and Expected
    // never returns. The other reads here that use value_unsafe depend on the same order.
    return j.get_bool().value_unsafe();
}

double ContentReader::Number(const json& j, double limit) {
    if (!j.is_number()) Expected("a number", j);
    // Integers pass is_number too and are converted to double here.
    double value = j.get_double().value_unsafe();
    if (!std::isfinite(value) || std::abs(value) > limit) Fail("the number " + Shown(j) + " is out of range");
    return value;
}

std::int64_t ContentReader::SignedInteger(const json& j, std::int64_t min, std::int64_t max) {
    // A number written as 3.0 is parsed as a double and so refused, even though its value is
    // whole.
    if (!j.is_int64() && !j.is_uint64()) Expected("an integer", j);
    std::int64_t value = 0;
    // The get itself fails for a value above the int64 maximum, which is therefore reported as out
    // of range rather than as a wrong type.
    if (j.get_int64().get(value) || value < min || value > max) Fail("the integer " + Shown(j) + " is out of range");
    return value;
}

std::uint64_t ContentReader::UnsignedInteger(const json& j, std::uint64_t max) {
    if (!j.is_int64() && !j.is_uint64()) Expected("an integer", j);
    std::uint64_t value = 0;
    // A negative number passes the type test above, but get_uint64 reports an error for it, so -1
    // ends up as out of range.
    if (j.get_uint64().get(value) || value > max) Fail("the integer " + Shown(j) + " is out of range");
    return value;
}

std::string ContentReader::String(const json& j) {
    if (!j.is_string()) Expected("a string", j);
    return std::string(j.get_string().value_unsafe());
}

std::size_t ContentReader::ArraySize(const json& j) {
    if (!j.is_array()) Expected("an array", j);
    return j.get_array().value_unsafe().size();
}

std::size_t ContentReader::ArraySize(const json& j, std::size_t size) {
    if (!j.is_array() || j.get_array().value_unsafe().size() != size)
        Expected("an array of " + std::to_string(size) + " numbers", j);
    return size;
}

void ContentReader::Elements(const json& j, const std::function<void(std::size_t, const json&)>& read) {
    if (!j.is_array()) Expected("an array", j);
    simdjson::dom::array array = j.get_array().value_unsafe();
    std::size_t i = 0;
    for (json element : array) {
        // Held until the callback returns, so a failure inside it names this element, such as
        // "levels[2]".
        auto step = Enter(i);
        read(i++, element);
    }
}

void ContentReader::Members(const json& object, std::initializer_list<std::string_view> reserved,
                            const std::function<bool(std::string_view, const json&)>& read) {
    if (!object.is_object()) Expected("an object", object);
    simdjson::dom::object members = object.get_object().value_unsafe();
    for (simdjson::dom::key_value_pair member : members) {
        // Reserved keys are skipped without being checked here; reading them is up to the caller.
        if (std::find(reserved.begin(), reserved.end(), member.key) != reserved.end()) continue;
        auto step = Enter(member.key);
        // The step is still open, so the message names the unknown key itself. Answering false is
        // what makes a misspelled key an error instead of being ignored.
        if (!read(member.key, member.value)) Fail("unknown field");
    }
}

std::string ContentReader::SingleKey(const json& j, const char* key) const {
    std::string_view value;
    // The order matters: the object test guards value_unsafe, and the size test refuses extra keys
    // beside the expected one. A value that is not a string, or an empty string, fails as well.
    bool single = j.is_object() && j.get_object().value_unsafe().size() == 1 && !j[key].get(value) && !value.empty();
    if (!single) Expected(std::string("{\"") + key + "\": \"...\"}", j);
    return std::string(value);
}

void* ContentReader::Asset(const json& j, std::type_index type) {
    if (j.is_null()) return nullptr;
    std::string id = SingleKey(j, "asset");
    // Tested before the library is asked for the type, so a wrong id is reported at the field that
    // refers to it.
    if (!_library.HasFile(id + ".json")) Fail("unknown asset " + Quote(id));
    const AssetType& declared = _library.AssetTypeOf(id);
    // The types must be identical; an asset of a derived type is refused. The result is a bare
    // void pointer, so this comparison is what lets the caller cast it to the requested type.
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

Curve ContentReader::ReadCurve(const json& j) {
    if (!j.is_array()) Expected("an array of keys", j);
    auto number = [&](const json& v, float& out) {
        std::string_view text;
        // JSON has no literal for infinity, hence the two strings. Any other string falls through
        // to Number and is refused there.
        if (!v.get_string().get(text) && (text == "Infinity" || text == "-Infinity")) {
            out = (text == "Infinity" ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
            return;
        }
        // The limit is the largest float, so the narrowing cannot overflow.
        out = static_cast<float>(Number(v, std::numeric_limits<float>::max()));
    };
    Curve curve;
    Elements(j, [&](std::size_t, const json& k) {
        CurveKey key;
        simdjson::dom::array parts;
        // With two parts, [0.5, 1] sets time 0.5 and value 1, and both tangents keep the defaults
        // of CurveKey. An array of any other length reaches the error below.
        if (!k.get_array().get(parts) && (parts.size() == 2 || parts.size() == 4)) {
            float* fields[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
            std::size_t p = 0;
            for (json part : parts) number(part, *fields[p++]);
        } else if (k.is_object()) {
            // Names missing from the object likewise leave their defaults in place.
            Members(k, {}, [&](std::string_view name, const json& value) {
                if (name == "time") {
                    number(value, key.time);
                } else if (name == "value") {
                    number(value, key.value);
                } else if (name == "inTangent") {
                    number(value, key.inTangent);
                } else if (name == "outTangent") {
                    number(value, key.outTangent);
                } else {
                    return false;
                }
                return true;
            });
        } else {
            Expected("[time, value, inTangent, outTangent] or an object with those names", k);
        }
        // The number helper lets infinity through for every part of a key, so the time has to be
        // tested separately.
        if (!std::isfinite(key.time)) Fail("a key needs a finite time");
        // A negative result from AddKey is taken to mean that the time is already in use.
        if (curve.AddKey(key) < 0) Fail("a second key at time " + fmt::format("{}", key.time));
    });
    return curve;
}

int ContentReader::EnumValue(std::type_index type, const json& j) {
    const EnumNames* names = ContentRegistry::FindEnum(type);
    if (!names) Fail("the enum " + TypeName(type) + " has no registered names");
    std::string_view text;
    std::int64_t number = 0;
    // Text is compared with names only, so the string "2" does not match the integer 2. An
    // unmatched name or integer falls out of its loop to the error at the end, which lists the
    // known names.
    if (!j.get_string().get(text)) {
        for (auto& [name, value] : *names)
            if (name == text) return value;
    } else if (!j.get_int64().get(number)) {
        for (auto& [name, value] : *names)
            if (number == value) return value;
    } else {
        Expected("a name or an integer", j);
    }
    std::string known;
    for (auto& [name, value] : *names) known += (known.empty() ? "" : ", ") + name;
    Fail("unknown value " + Shown(j) + " (one of " + known + ")");
}

void ContentReader::DeferObject(const json& j, std::function<std::string(Node&)> assign) {
    // For null, assign is never called, so the target keeps whatever value it had.
    if (j.is_null()) return;
    std::string path = SingleKey(j, "ref");
    if (!_tree || !_self) Fail("object references are allowed only in scenes and templates");
    // The location is captured as text now, because the reader will have moved on by the time the
    // callback runs. The callback does not use the reader itself, but it holds plain pointers to
    // the tree and the node, so both must still exist when it runs.
    _tree->Defer([tree = _tree, self = _self, path, where = Location(), assign = std::move(assign)] {
        Node* target = tree->Find(*self, path);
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
    // __cxa_demangle allocates its result with malloc, so the caller frees it after copying. On
    // failure the pointer is null, which free accepts, and the raw type name is returned.
    std::free(name);
    return out;
}

}  // namespace platform
