#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/ContentReader.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"

namespace platform {

template <class T>
class Fields;

namespace detail {

template <class T>
concept Described = requires(Fields<T>& f) { T::Describe(f); };

template <class T>
inline constexpr bool kAlwaysFalse = false;
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};

template <class M>
void Read(const nlohmann::json& j, M& out, ContentReader& r);

}  // namespace detail

// The fields of a component, asset or nested record, listed once in the type's
//   static void Describe(platform::Fields<T>& f) { f.Field("lerpSpeed", &T::lerpSpeed); }
// and read by name from a JSON object. Members missing from the JSON keep their C++ defaults.
template <class T>
class Fields {
public:
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    void Field(std::string name, M C::*member) {
        _entries.push_back({std::move(name), [member](const nlohmann::json& j, T& target, ContentReader& r) {
                                detail::Read(j, target.*member, r);
                            }});
    }

    // Fills `target` from the members of `object`; `reserved` keys belong to the caller.
    void Read(const nlohmann::json& object, T& target, ContentReader& r,
              std::initializer_list<std::string_view> reserved = {}) const {
        if (!object.is_object()) r.Expected("an object", object);
        for (auto& [key, value] : object.items()) {
            if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) continue;
            auto step = r.Enter(key);
            auto entry = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.name == key; });
            if (entry == _entries.end()) r.Fail("unknown field");
            entry->read(value, target, r);
        }
    }

    // The description of T, made once on first use (after every static registrar has run).
    static const Fields& Of() {
        static const Fields fields = [] {
            Fields f;
            if constexpr (detail::Described<T>) T::Describe(f);
            return f;
        }();
        return fields;
    }

private:
    struct Entry {
        std::string name;
        std::function<void(const nlohmann::json&, T&, ContentReader&)> read;
    };
    std::vector<Entry> _entries;
};

namespace detail {

template <class M>
M ReadInteger(const nlohmann::json& j, ContentReader& r) {
    if (!j.is_number_integer()) r.Expected("an integer", j);
    bool fits = j.is_number_unsigned() ? std::in_range<M>(j.get<std::uint64_t>()) : std::in_range<M>(j.get<std::int64_t>());
    if (!fits) r.Fail("the integer " + j.dump() + " is out of range");
    return j.is_number_unsigned() ? static_cast<M>(j.get<std::uint64_t>()) : static_cast<M>(j.get<std::int64_t>());
}

template <class U>
void ReadRef(const nlohmann::json& j, Ref<U>& out, ContentReader& r) {
    out.Reset();
    r.DeferObject(j, [&out](GameObject& target) -> std::string {
        if constexpr (std::is_same_v<U, GameObject>) {
            out = &target;
        } else if constexpr (std::is_same_v<U, Transform>) {
            out = &target.transform();
        } else {
            static_assert(std::is_base_of_v<Component, U>, "Ref fields hold a GameObject, a Transform or a component");
            U* component = target.GetComponent<U>();
            if (!component) return "object \"" + target.Name() + "\" has no " + ContentReader::TypeName(typeid(U));
            out = component;
        }
        return {};
    });
}

template <class M>
void Read(const nlohmann::json& j, M& out, ContentReader& r) {
    if constexpr (std::is_same_v<M, bool>) {
        if (!j.is_boolean()) r.Expected("true or false", j);
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<M>) {
        out = static_cast<M>(r.EnumValue(typeid(M), j));
    } else if constexpr (std::is_integral_v<M>) {
        out = ReadInteger<M>(j, r);
    } else if constexpr (std::is_floating_point_v<M>) {
        if (!j.is_number()) r.Expected("a number", j);
        out = static_cast<M>(j.get<double>());
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (!j.is_string()) r.Expected("a string", j);
        out = j.get<std::string>();
    } else if constexpr (IsGlmVec<M>::value) {
        if (!j.is_array() || j.size() != static_cast<std::size_t>(M::length()))
            r.Expected("an array of " + std::to_string(M::length()) + " numbers", j);
        for (glm::length_t i = 0; i < M::length(); ++i) {
            auto step = r.Enter(static_cast<std::size_t>(i));
            Read(j[static_cast<std::size_t>(i)], out[i], r);
        }
    } else if constexpr (std::is_same_v<M, AnimationCurve>) {
        out = r.Curve(j);
    } else if constexpr (std::is_same_v<M, TemplateRef>) {
        out = r.Template(j);
    } else if constexpr (IsRef<M>::value) {
        ReadRef(j, out, r);
    } else if constexpr (std::is_pointer_v<M>) {
        using A = std::remove_cv_t<std::remove_pointer_t<M>>;
        static_assert(std::is_class_v<A>, "pointer fields hold assets");
        out = static_cast<A*>(r.Asset(j, typeid(A)));
    } else if constexpr (IsVector<M>::value) {
        if (!j.is_array()) r.Expected("an array", j);
        // Sized before the elements are read: deferred references keep the elements' addresses.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto step = r.Enter(i);
            if constexpr (std::is_same_v<M, std::vector<bool>>) {
                bool b = false;
                Read(j[i], b, r);
                out[i] = b;
            } else {
                Read(j[i], out[i], r);
            }
        }
    } else if constexpr (Described<M>) {
        Fields<M>::Of().Read(j, out, r);
    } else {
        static_assert(kAlwaysFalse<M>, "this member type cannot be read from content (a record needs a Describe)");
    }
}

}  // namespace detail

}  // namespace platform
