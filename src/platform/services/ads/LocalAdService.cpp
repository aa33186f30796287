/*
 * Plays adverts with timers and a card drawn by the game. Load queues a request with a due time;
 * Tick, run once a frame before answers are delivered, settles the due ones and marks the unit as
 * loaded. Show uses up that mark, fills _showing and builds the card, and Tick then drives the
 * countdown until the advert ends through Finish. Listeners are called through Answer, so a result
 * found in Tick reaches them in a later frame. The service must be installed on an engine before
 * the first request, because the clock comes from there.
 */
#include "platform/services/ads/LocalAdService.h"

#include <algorithm>
#include <utility>
#include <cmath>

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIRect.h"

namespace platform {

void LocalAdSettings::Describe(Fields<LocalAdSettings>& f) {
    f.Field("enabled", &LocalAdSettings::enabled);
    f.Field("loadSeconds", &LocalAdSettings::loadSeconds);
    f.Field("fillRate", &LocalAdSettings::fillRate);
    f.Field("advertSeconds", &LocalAdSettings::advertSeconds);
    f.Field("closeWhenDone", &LocalAdSettings::closeWhenDone);
    f.Field("seed", &LocalAdSettings::seed);
}

static const bool kRegistered = ContentRegistry::RegisterAsset<LocalAdSettings>("LocalAdSettings");

namespace {

// The advert covers every screen of the game.
constexpr int kAdvertDrawOrder = 10000;

UIRect* Place(Node& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size, glm::vec2 at) {
    auto* rect = object.Add<UIRect>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->sizeOffset = size;
    rect->SetAnchoredPosition(at);
    return rect;
}

Node* AddRect(Engine& engine, Node& parent, const char* name, glm::vec2 size, glm::vec2 at) {
    Node* object = engine.CreateObject(name, &parent);
    Place(*object, {0.5f, 0.5f}, {0.5f, 0.5f}, size, at);
    return object;
}

Label* AddLabel(Engine& engine, Node& parent, const char* name, const std::string& text, float fontSize, glm::vec2 size,
                glm::vec2 at) {
    auto* label = AddRect(engine, parent, name, size, at)->Add<Label>();
    label->fontSize = fontSize;
    // A button's caption lies over the button; as it is no pointer target, it leaves the tap to
    // the button.
    label->pointerTarget = false;
    label->SetText(text);
    return label;
}

}  // namespace

// The draws start from the seed, so the same settings and order of loads repeat the same hits and
// misses.
LocalAdService::LocalAdService(LocalAdSettings settings) : _settings(settings), _fill(settings.seed) {}

double LocalAdService::Now() const { return Host().Time().realTimeSinceStart; }

// The game id and test mode play no part here. When adverts are turned off, _initialized stays
// unset, so later loads and shows are answered with NotInitialized.
void LocalAdService::Initialize(const std::string& /*gameId*/, bool /*testMode*/, AdInitListener* listener) {
    if (!_settings.enabled) {
        Answer(listener,
               [listener] { listener->OnAdsInitializationFailed(AdError::Disabled, "adverts are turned off"); });
        return;
    }
    _initialized = true;
    Answer(listener, [listener] { listener->OnAdsInitialized(); });
}

void LocalAdService::Load(const std::string& unitId, AdLoadListener* listener) {
    if (!_initialized) {
        Answer(listener, [listener, unitId] {
            listener->OnAdLoadFailed(unitId, AdError::NotInitialized, "the service is not initialized");
        });
        return;
    }
    // A load asked for at 12.0 that takes 1.0 is settled by the first Tick at or after 13.0. A
    // unit may be queued twice; each request gets its own answer.
    _loading.push_back({unitId, listener, Now() + _settings.loadSeconds});
}

void LocalAdService::FailShow(const std::string& unitId, AdShowListener* listener, AdError error, const char* message) {
    // The answer runs in a later frame, so it holds its own copy of the text instead of the
    // caller's pointer.
    std::string text = message;
    Answer(listener, [listener, unitId, error, text] { listener->OnAdShowFailed(unitId, error, text); });
}

void LocalAdService::Show(const std::string& unitId, AdShowListener* listener) {
    if (!_initialized) return FailShow(unitId, listener, AdError::NotInitialized, "the service is not initialized");
    if (IsShowing()) return FailShow(unitId, listener, AdError::AlreadyShowing, "an advert is already showing");
    // A unit that was never loaded gets a false entry here. The mark is a flag, not a count: two
    // loads before a show still allow one show.
    if (!_loaded[unitId]) return FailShow(unitId, listener, AdError::NotLoaded, "no advert is loaded");
    _loaded[unitId] = false;
    // Must be set before BuildView, whose closing Tick reads the listener and endsAt.
    _showing = Showing{unitId, listener, Now() + _settings.advertSeconds, {}, {}, {}, {}};
    BuildView();
    Answer(listener, [listener, unitId] { listener->OnAdShowStarted(unitId); });
}

// A house promotion card over a dimmed screen that also swallows every tap meant for the game.
void LocalAdService::BuildView() {
    Node* root = Host().CreateObject("Advert");
    root->SurviveSceneLoads();
    auto* canvas = root->Add<Canvas>();
    canvas->ownDrawOrder = true;
    canvas->drawOrder = kAdvertDrawOrder;
    Place(*root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    root->Add<Image>()->colour = {0.05f, 0.05f, 0.1f, 0.92f};

    Engine& engine = Host();
    Node* cardObject = AddRect(engine, *root, "Card", {820.0f, 1100.0f}, {0.0f, 0.0f});
    cardObject->Add<Image>()->colour = {0.98f, 0.93f, 0.8f, 1.0f};
    const glm::vec4 ink{0.2f, 0.1f, 0.3f, 1.0f};
    AddLabel(engine, *cardObject, "Title", "Pellmora Plus", 72.0f, {760.0f, 120.0f}, {0.0f, 380.0f})->colour = ink;
    AddLabel(engine, *cardObject, "Pitch", "Open every room faster!", 44.0f, {760.0f, 100.0f}, {0.0f, 200.0f})->colour =
        ink;
    Label* countdown = AddLabel(engine, *cardObject, "Countdown", "", 56.0f, {400.0f, 100.0f}, {0.0f, -200.0f});
    countdown->colour = {0.6f, 0.1f, 0.1f, 1.0f};

    auto makeButton = [&](const char* name, const char* text, glm::vec2 at, void (LocalAdService::*action)()) {
        Node* object = AddRect(engine, *cardObject, name, {300.0f, 110.0f}, at);
        object->Add<Image>()->colour = {0.25f, 0.55f, 0.3f, 1.0f};
        // Captured by value, because the click comes after makeButton has returned. Through
        // `this`, the service must outlive the card.
        object->Add<Button>()->onClick.Add([this, action] { (this->*action)(); });
        AddLabel(engine, *object, "Text", text, 44.0f, {280.0f, 100.0f}, {0.0f, 0.0f});
        return object;
    };
    Node* skip = makeButton("Skip", "Skip", {0.0f, -420.0f}, &LocalAdService::Skip);
    // Takes the same place as the skip button; Tick swaps the two once the time is up.
    Node* close = makeButton("Close", "Close", {0.0f, -420.0f}, &LocalAdService::Close);
    close->SetShown(false);

    _showing.view = root;
    _showing.countdown = countdown;
    _showing.skipButton = skip;
    _showing.closeButton = close;
    // Fills in the countdown at once rather than leaving it empty until the next frame: with 5.0
    // seconds it reads "5".
    Tick(Host());
}

// The time decides, not the button: a tap after the end but before Tick has swapped the buttons
// counts as Completed.
void LocalAdService::Skip() {
    if (IsShowing()) Finish(Now() >= _showing.endsAt ? AdCompletion::Completed : AdCompletion::Skipped);
}

void LocalAdService::Close() {
    if (IsShowing() && Now() >= _showing.endsAt) Finish(AdCompletion::Completed);
}

void LocalAdService::Finish(AdCompletion completion) {
    // Emptied first, so IsShowing is false from here on and a second Skip or Close does nothing.
    Showing ended = std::exchange(_showing, Showing{});
    if (Node* view = ended.view.Get()) Host().Destroy(view);
    AdShowListener* listener = ended.listener;
    Answer(listener,
           [listener, unitId = ended.unitId, completion] { listener->OnAdShowCompleted(unitId, completion); });
}

void LocalAdService::Tick(Engine& /*engine*/) {
    const double now = Now();
    for (std::size_t i = 0; i < _loading.size();) {
        if (_loading[i].due > now) {
            ++i;
            continue;
        }
        // Copied out before the erase. The index stays put, since the next entry moves into this
        // place.
        Loading done = _loading[i];
        _loading.erase(_loading.begin() + static_cast<std::ptrdiff_t>(i));
        AdLoadListener* listener = done.listener;
        // A rate of 1 always fills and 0 never does.
        const bool filled = _settings.fillRate >= 1.0 || _fill.Value() < _settings.fillRate;
        if (filled) {
            _loaded[done.unitId] = true;
            Answer(listener, [listener, unitId = done.unitId] { listener->OnAdLoaded(unitId); });
        } else {
            Answer(listener, [listener, unitId = done.unitId] {
                listener->OnAdLoadFailed(unitId, AdError::NoFill, "no advert to show");
            });
        }
    }
    if (!IsShowing()) return;
    const double left = _showing.endsAt - now;
    if (left > 0.0) {
        // Rounded up: 4.2 seconds left reads 5 and 0.3 reads 1, so 0 is not shown while the time
        // runs.
        if (Label* label = _showing.countdown.Get()) label->SetText(std::to_string(static_cast<int>(std::ceil(left))));
        return;
    }
    if (_settings.closeWhenDone) return Finish(AdCompletion::Completed);
    if (Label* label = _showing.countdown.Get()) label->SetText("");
    if (Node* skip = _showing.skipButton.Get()) skip->SetShown(false);
    if (Node* close = _showing.closeButton.Get()) close->SetShown(true);
}

// A listener that goes away loses its loads and the advert it was watching.
void LocalAdService::Forgotten(const void* listener) {
    // Matching is by address. An object that is both a load and a show listener has a different
    // address as each, so it has to be forgotten as both.
    std::erase_if(_loading, [listener](const Loading& l) { return static_cast<const void*>(l.listener) == listener; });
    if (IsShowing() && static_cast<const void*>(_showing.listener) == listener) {
        // No completion is queued here, since its listener is the one going away.
        Showing ended = std::exchange(_showing, Showing{});
        if (Node* view = ended.view.Get()) Host().Destroy(view);
    }
}

}  // namespace platform
