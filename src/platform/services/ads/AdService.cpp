#include "platform/services/ads/AdService.h"

#include <algorithm>

namespace platform {

AdService* AdService::Of(Engine& engine) { return engine.Module<AdService>(); }

AdService& AdService::Install(Engine& engine, std::unique_ptr<AdService> service) {
    if (AdService* existing = Of(engine)) return *existing;
    service->_engine = &engine;
    return engine.AddModule<AdService>(std::move(service));
}

void AdService::ForgetKey(const void* listener) {
    std::erase_if(_pending, [listener](const Pending& p) { return p.listener == listener; });
    Forgotten(listener);
}

void AdService::Answer(const void* listener, std::function<void()> deliver) {
    _pending.push_back({_engine->Time().frameCount, listener, std::move(deliver)});
}

void AdService::BeforeFrame(Engine& engine) {
    Tick(engine);
    // One answer at a time, taken out before it runs: an answer may ask again (a failed load
    // loads anew, and that answer waits for the next frame) or make its listener forget.
    const std::int64_t frame = engine.Time().frameCount;
    for (;;) {
        auto it = std::find_if(_pending.begin(), _pending.end(),
                               [frame](const Pending& p) { return p.askedInFrame < frame; });
        if (it == _pending.end()) break;
        auto deliver = std::move(it->deliver);
        _pending.erase(it);
        deliver();
    }
}

}  // namespace platform
