#pragma once
#include <string>
#include <typeindex>

#include "platform/core/Statics.h"
#include "platform/log/Log.h"

namespace singleton_asset {
// The first asset (by path id) among the built-in content whose file declares the registered
// type, loaded; nullptr when there is none or no content library is in place.
void* FindFirstBuiltIn(std::type_index type);
// The registered asset name of the type, for messages.
std::string TypeName(std::type_index type);
}  // namespace singleton_asset

// The base of the configuration assets that exist once (GameConfig, CharacterSkinConfig):
//   class GameConfig : public SingletonAsset<GameConfig> { ... };
// The boot component publishes the loaded asset with SetInstance; a read before that, or after
// the asset is gone, falls back to the first asset of the type in the built-in content.
template <class T>
class SingletonAsset {
public:
    static T* Instance() {
        State& held = Used();
        if (held.instance) return held.instance;
        if (auto* found = static_cast<T*>(singleton_asset::FindFirstBuiltIn(std::type_index(typeid(T))))) {
            SetInstance(found);
            return found;
        }
        // Nothing is held, so the next read looks again.
        platform::Log::Error("No instance of " + singleton_asset::TypeName(std::type_index(typeid(T))) +
                             " found in the built-in resources");
        return nullptr;
    }

    static void SetInstance(T* instance) {
        State& held = Used();
        held.instance = instance;
        // The base's own address, taken while the asset is whole, is what the destructor
        // can still compare against.
        held.base = instance ? static_cast<const SingletonAsset*>(instance) : nullptr;
    }

    static void ResetStatics() { Held() = State{}; }

protected:
    SingletonAsset() = default;
    SingletonAsset(const SingletonAsset&) = default;
    SingletonAsset& operator=(const SingletonAsset&) = default;
    // An asset that goes away takes itself out, so Instance never hands out a dead one.
    ~SingletonAsset() {
        State& held = Held();
        if (held.base == this) held = State{};
    }

private:
    struct State {
        T* instance = nullptr;
        const SingletonAsset* base = nullptr;
    };
    static State& Held() {
        static State state;
        return state;
    }
    // The reset is registered on first use rather than from a destructor, which may run
    // while the program shuts down.
    static State& Used() {
        static const bool registered = platform::Statics::Register(&SingletonAsset::ResetStatics);
        (void)registered;
        return Held();
    }
};
