#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"

namespace platform {

// The animation state of a figure or prop: named bool and float parameters that the game
// writes and the animation reads, and the state now playing. No clips are sampled yet; the
// front-end and tests read the parameters and the state.
//
// Parameters are addressed by name or by the id of the name (ParameterId), so that code that
// writes one every frame looks it up once. A parameter nobody has written reads false or 0.
class Animator : public Component {
public:
    // Placed data: nothing to do per frame.
    Animator() { SkipFrameCalls(); }

public:
    // The state the animator starts in (authored).
    std::string entryState;

    // The id of a parameter or state name; the same name always gives the same id.
    static int ParameterId(std::string_view name);

    void SetBool(int id, bool value) { Slot(_bools, id) = value; }
    void SetBool(std::string_view name, bool value) { SetBool(ParameterId(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(ParameterId(name)); }

    void SetFloat(int id, float value) { Slot(_floats, id) = value; }
    void SetFloat(std::string_view name, float value) { SetFloat(ParameterId(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(ParameterId(name)); }

    // Enters the state from its start; playing the state that is already current restarts it.
    void Play(std::string_view state);
    const std::string& CurrentState() const { return _plays > 0 ? _state : entryState; }
    // How many times Play has (re)started a state, so a restart of the same state shows.
    int PlayCount() const { return _plays; }

    static void Describe(Fields<Animator>& f);

private:
    // A figure has a handful of parameters, written every frame: a short list beats a map.
    template <class T>
    static T& Slot(std::vector<std::pair<int, T>>& list, int id) {
        for (auto& [key, value] : list)
            if (key == id) return value;
        return list.emplace_back(id, T{}).second;
    }
    std::vector<std::pair<int, bool>> _bools;
    std::vector<std::pair<int, float>> _floats;
    std::string _state;
    int _plays = 0;
};

}  // namespace platform
