/*
 * Keeps keys in time order and interpolates between neighbours. Keys enter only through AddKey,
 * whose ordering and refusal of duplicates Evaluate relies on for its binary search and its
 * division by the span's length.
 */
#include "platform/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace platform {

Curve::Curve(std::initializer_list<CurveKey> keys) {
    for (const CurveKey& key : keys) AddKey(key);
}

int Curve::AddKey(const CurveKey& key) {
    auto at =
        std::lower_bound(_keys.begin(), _keys.end(), key.time, [](const CurveKey& k, float t) { return k.time < t; });
    if (at != _keys.end() && at->time == key.time) return -1;
    const auto index = at - _keys.begin();
    _keys.insert(at, key);
    return static_cast<int>(index);
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // Written so that a NaN time also lands on the first value.
    if (!(time > _keys.front().time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;

    // The checks above leave a time strictly inside the keys, so both neighbours exist. A time
    // equal to an inner key makes that key k0, with u = 0.
    auto right =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& k0 = *(right - 1);
    const CurveKey& k1 = *right;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const float dt = k1.time - k0.time;
    const float u = (time - k0.time) / dt;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // The tangent weights are multiplied by dt because slopes are per unit of time while u runs
    // from 0 to 1. Between values 0 and 1 with flat tangents, u = 0.25 gives 0.15625.
    const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const float h10 = u3 - 2.0f * u2 + u;
    const float h01 = -2.0f * u3 + 3.0f * u2;
    const float h11 = u3 - u2;
    return h00 * k0.value + h10 * k0.outTangent * dt + h01 * k1.value + h11 * k1.inTangent * dt;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return Curve{CurveKey{t0, v0, 0.0f, 0.0f}};
    const float slope = (v1 - v0) / (t1 - t0);
    return Curve{CurveKey{t0, v0, slope, slope}, CurveKey{t1, v1, slope, slope}};
}

Curve Curve::Constant(float t0, float t1, float v) {
    return Curve{CurveKey{t0, v, 0.0f, 0.0f}, CurveKey{t1, v, 0.0f, 0.0f}};
}

}  // namespace platform
