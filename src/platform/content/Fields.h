#pragma once
#include "platform/content/JsonValue.h"
#include <algorithm>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/content/ContentReader.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/math/Curve.h"

namespace platform {

template <class T>
class Fields;

// Where each object of a prepared tree went in its copy, so that the copy's references point
// into the copy. A reference to anything outside the tree is kept as it is.
class CloneMap {
public:
    void Add(const Node& from, Node& to) { _objects[&from] = &to; }
    Node* Object(Node* from) const;
    Transform* TransformOf(Transform* from) const;
    Component* ComponentOf(Component* from) const;

private:
    std::unordered_map<const Node*, Node*> _objects;
};

namespace detail {

template <class T>
concept Described = requires(Fields<T>& f) {
    T::Describe(f);
};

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
void Read(const JsonValue& j, M& out, ContentReader& r);
template <class M>
void Copy(const M& from, M& to, const CloneMap& map);

}  // namespace detail

// The fields of a component, asset or nested record, listed once in the type's
//   static void Describe(platform::Fields<T>& f) { f.Field("lerpSpeed", &T::lerpSpeed); }
// and read by name from a JSON object. Members missing from the JSON keep their C++ defaults.
// The same list copies a prepared component into a fresh one.
template <class T>
class Fields {
public:
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    void Field(std::string name, M C::*member) {
        _entries.push_back(
            {std::move(name),
             [member](const JsonValue& j, T& target, ContentReader& r) { detail::Read(j, target.*member, r); },
             [member](const T& from, T& to, const CloneMap& map) { detail::Copy(from.*member, to.*member, map); }});
    }

    // Fills `target` from the members of `object`; `reserved` keys belong to the caller.
    void Read(const JsonValue& object, T& target, ContentReader& r,
              std::initializer_list<std::string_view> reserved = {}) const {
        r.Members(object, reserved, [&](std::string_view key, const JsonValue& value) {
            auto entry = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.name == key; });
            if (entry == _entries.end()) return false;
            entry->read(value, target, r);
            return true;
        });
    }

    // Every described field of `from` into `to`.
    void Copy(const T& from, T& to, const CloneMap& map) const {
        for (const Entry& e : _entries) e.copy(from, to, map);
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
        std::function<void(const JsonValue&, T&, ContentReader&)> read;
        std::function<void(const T&, T&, const CloneMap&)> copy;
    };
    std::vector<Entry> _entries;
};

namespace detail {

template <class U>
void ReadRef(const JsonValue& j, Ref<U>& out, ContentReader& r) {
    out.Reset();
    r.DeferObject(j, [&out](Node& target) -> std::string {
        if constexpr (std::is_same_v<U, Node>) {
            out = &target;
        } else if constexpr (std::is_same_v<U, Transform>) {
            out = &target.transform();
        } else {
            static_assert(std::is_base_of_v<Component, U>, "Ref fields hold a Node, a Transform or a component");
            U* component = target.Get<U>();
            if (!component) return "object \"" + target.Name() + "\" has no " + ContentReader::TypeName(typeid(U));
            out = component;
        }
        return {};
    });
}

template <class M>
void Read(const JsonValue& j, M& out, ContentReader& r) {
    if constexpr (std::is_same_v<M, bool>) {
        out = r.Bool(j);
    } else if constexpr (std::is_enum_v<M>) {
        out = static_cast<M>(r.EnumValue(typeid(M), j));
    } else if constexpr (std::is_integral_v<M> && std::is_signed_v<M>) {
        out = static_cast<M>(r.SignedInteger(j, std::numeric_limits<M>::min(), std::numeric_limits<M>::max()));
    } else if constexpr (std::is_integral_v<M>) {
        out = static_cast<M>(r.UnsignedInteger(j, std::numeric_limits<M>::max()));
    } else if constexpr (std::is_floating_point_v<M>) {
        // A number beyond the member's range would become an infinity in play.
        out = static_cast<M>(r.Number(j, static_cast<double>(std::numeric_limits<M>::max())));
    } else if constexpr (std::is_same_v<M, std::string>) {
        out = r.String(j);
    } else if constexpr (IsGlmVec<M>::value) {
        r.ArraySize(j, static_cast<std::size_t>(M::length()));
        r.Elements(j, [&](std::size_t i, const JsonValue& v) { Read(v, out[static_cast<glm::length_t>(i)], r); });
    } else if constexpr (std::is_same_v<M, Curve>) {
        out = r.ReadCurve(j);
    } else if constexpr (std::is_same_v<M, TemplateRef>) {
        out = r.Template(j);
    } else if constexpr (IsRef<M>::value) {
        ReadRef(j, out, r);
    } else if constexpr (std::is_pointer_v<M>) {
        using A = std::remove_cv_t<std::remove_pointer_t<M>>;
        static_assert(std::is_class_v<A>, "pointer fields hold assets");
        out = static_cast<A*>(r.Asset(j, typeid(A)));
    } else if constexpr (IsVector<M>::value) {
        // Sized before the elements are read: deferred references keep the elements' addresses.
        out.clear();
        out.resize(r.ArraySize(j));
        r.Elements(j, [&](std::size_t i, const JsonValue& v) {
            if constexpr (std::is_same_v<M, std::vector<bool>>) {
                bool b = false;
                Read(v, b, r);
                out[i] = b;
            } else {
                Read(v, out[i], r);
            }
        });
    } else if constexpr (Described<M>) {
        Fields<M>::Of().Read(j, out, r);
    } else {
        static_assert(kAlwaysFalse<M>, "this member type cannot be read from content (a record needs a Describe)");
    }
}

template <class M>
void Copy(const M& from, M& to, const CloneMap& map) {
    if constexpr (IsRef<M>::value) {
        using U = std::remove_pointer_t<decltype(from.Get())>;
        if constexpr (std::is_same_v<U, Node>) {
            to = map.Object(from.Get());
        } else if constexpr (std::is_same_v<U, Transform>) {
            to = map.TransformOf(from.Get());
        } else {
            to = static_cast<U*>(map.ComponentOf(from.Get()));
        }
    } else if constexpr (IsVector<M>::value && !std::is_same_v<M, std::vector<bool>>) {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) Copy(from[i], to[i], map);
    } else if constexpr (Described<M>) {
        Fields<M>::Of().Copy(from, to, map);
    } else {
        to = from;
    }
}

}  // namespace detail

}  // namespace platform
