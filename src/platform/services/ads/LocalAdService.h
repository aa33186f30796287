#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/random/Random.h"
#include "platform/services/ads/AdService.h"
#include "platform/services/ads/LocalAdSettings.h"

namespace platform {

class Label;
class Button;

// The advert service the game uses on its own: loads take a set time and find an advert at the
// set fill rate; a shown advert is a full-screen card of our own with a countdown, a skip
// button while it runs and a close button once it has run its length. Times are real time.
class LocalAdService final : public AdService {
public:
    explicit LocalAdService(LocalAdSettings settings = {});

    void Initialize(const std::string& gameId, bool testMode, AdInitListener* listener) override;
    void Load(const std::string& unitId, AdLoadListener* listener) override;
    void Show(const std::string& unitId, AdShowListener* listener) override;
    bool IsShowing() const override { return _showing.listener != nullptr; }

    const LocalAdSettings& Settings() const { return _settings; }
    // The advert on screen, or null.
    Node* AdvertView() const { return _showing.view.Get(); }
    // Ends the advert on screen as a tap on its skip or close button does.
    void Skip();
    void Close();

protected:
    void Tick(Engine& engine) override;
    void Forgotten(const void* listener) override;

private:
    struct Loading {
        std::string unitId;
        AdLoadListener* listener;
        double due;
    };
    struct Showing {
        std::string unitId;
        AdShowListener* listener = nullptr;
        double endsAt = 0.0;
        Ref<Node> view;
        Ref<Label> countdown;
        Ref<Node> skipButton;
        Ref<Node> closeButton;
    };

    void FailShow(const std::string& unitId, AdShowListener* listener, AdError error, const char* message);
    void BuildView();
    void Finish(AdCompletion completion);
    double Now() const;

    LocalAdSettings _settings;
    Random _fill;
    bool _initialized = false;
    std::map<std::string, bool> _loaded;
    std::vector<Loading> _loading;
    Showing _showing;
};

}  // namespace platform
