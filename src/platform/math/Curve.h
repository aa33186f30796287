#pragma once
#include <initializer_list>
#include <vector>

namespace platform {

// One point of a curve. Tangents are slopes (value per unit of time); an infinite one on either
// side of a span turns that span into a step.
struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A value over time through keys kept sorted by time, cubic Hermite between neighbours and held
// flat outside the keys.
class Curve {
public:
    Curve() = default;
    // Adds each key as AddKey does.
    Curve(std::initializer_list<CurveKey> keys);

    // Inserts the key in time order and returns its index; -1 (and nothing added) when a key
    // already sits at that time, since a curve has one value per moment.
    int AddKey(const CurveKey& key);
    int AddKey(float time, float value) { return AddKey(CurveKey{time, value, 0.0f, 0.0f}); }
    const std::vector<CurveKey>& keys() const { return _keys; }

    // 0 without keys; the first value up to the first key and the last value from the last key.
    float Evaluate(float time) const;

    // A straight line from (t0, v0) to (t1, v1); one key when the times are equal.
    static Curve Linear(float t0, float v0, float t1, float v1);
    // v from t0 to t1 (and, held, everywhere else).
    static Curve Constant(float t0, float t1, float v);

private:
    std::vector<CurveKey> _keys;
};

}  // namespace platform
