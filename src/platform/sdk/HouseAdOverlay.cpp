// HouseAdOverlay: the countdown reads the real-time clock from the frame the ad was shown in,
// so the ring is exact whatever the frame rate and the time scale.
#include "platform/sdk/HouseAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/tasks/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

// Above every canvas the game authors.
constexpr int kSortingOrder = 30000;

constexpr const char* kRewardedMessage = "Watch to the end for your reward";
constexpr const char* kInterstitialMessage = "The game goes on in a moment";

RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rect = go->rectTransform();
    rect->anchorMin(anchor);
    rect->anchorMax(anchor);
    rect->anchoredPosition(position);
    rect->sizeDelta(size);
    return rect;
}

Text* AddLabel(GameObject* go, const std::string& text, int fontSize) {
    Text* label = go->AddComponent<Text>();
    label->text(text);
    label->fontSize(fontSize);
    label->alignment(TextAnchor::MiddleCenter);
    label->raycastTarget(false);
    return label;
}

}  // namespace

HouseAdOverlay* HouseAdOverlay::Create() {
    GameObject* root = GameObject::Create("HouseAds");
    GameObject::DontDestroyOnLoad(root);
    return root->AddComponent<HouseAdOverlay>();
}

void HouseAdOverlay::Awake() {
    Build();
    tickEnabled(false);
}

void HouseAdOverlay::Build() {
    GameObject* screen = GameObject::CreateUI("Screen", transform());
    Canvas* canvas = screen->AddComponent<Canvas>();
    canvas->sortingOrder(kSortingOrder);

    // The backdrop catches every pointer, so nothing of the game under it can be pressed.
    GameObject* backdrop = GameObject::CreateUI("Backdrop", screen->transform());
    RectTransform* fill = backdrop->rectTransform();
    fill->anchorMin({0.0f, 0.0f});
    fill->anchorMax({1.0f, 1.0f});
    fill->sizeDelta({0.0f, 0.0f});
    backdrop->AddComponent<Image>()->color({0.06f, 0.08f, 0.14f, 0.97f});

    GameObject* title = GameObject::CreateUI("Title", screen->transform());
    Place(title, {0.5f, 0.8f}, {0.0f, 0.0f}, {600.0f, 80.0f});
    AddLabel(title, "Brimly", 56);

    GameObject* message = GameObject::CreateUI("Message", screen->transform());
    Place(message, {0.5f, 0.3f}, {0.0f, 0.0f}, {600.0f, 60.0f});
    message_ = AddLabel(message, kRewardedMessage, 28);

    GameObject* ring = GameObject::CreateUI("Ring", screen->transform());
    Place(ring, {0.5f, 0.55f}, {0.0f, 0.0f}, {240.0f, 240.0f});
    Image* ringImage = ring->AddComponent<Image>();
    ringImage->type(Image::Type::Filled);
    ringImage->fillMethod(Image::FillMethod::Radial360);
    ringImage->fillOrigin(2);  // from the top, as a clock hand starts
    ringImage->fillAmount(0.0f);
    ringImage->color({0.35f, 0.8f, 1.0f, 1.0f});
    ringImage->raycastTarget(false);
    ring_ = ringImage;

    GameObject* seconds = GameObject::CreateUI("Seconds", ring->transform());
    Place(seconds, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 120.0f});
    seconds_ = AddLabel(seconds, "", 72);

    GameObject* close = GameObject::CreateUI("Close", screen->transform());
    Place(close, {1.0f, 1.0f}, {-70.0f, -70.0f}, {96.0f, 96.0f});
    close->AddComponent<Image>()->color({1.0f, 1.0f, 1.0f, 0.25f});
    Button* button = close->AddComponent<Button>();
    button->onClick().Add(Action<>(this, &HouseAdOverlay::Close));
    close_ = button;
    GameObject* cross = GameObject::CreateUI("Label", close->transform());
    Place(cross, {0.5f, 0.5f}, {0.0f, 0.0f}, {96.0f, 96.0f});
    AddLabel(cross, "X", 48);

    screen_ = screen;
    screen->SetActive(false);
}

void HouseAdOverlay::Show(bool rewarded, Action<Outcome> onEnd) {
    if (showing_) throw std::logic_error("HouseAdOverlay::Show: an ad is already showing");
    showing_ = true;
    rewarded_ = rewarded;
    onEnd_ = std::move(onEnd);
    startedAt_ = Time::unscaledTimeAsDouble();
    if (Text* message = message_.Get())
        message->text(rewarded ? kRewardedMessage : kInterstitialMessage);
    if (GameObject* screen = screen_.Get()) screen->SetActive(true);
    tickEnabled(true);
    Refresh();
}

double HouseAdOverlay::secondsLeft() const {
    if (!showing_) return 0.0;
    return std::max(0.0, kCountdownSeconds - (Time::unscaledTimeAsDouble() - startedAt_));
}

void HouseAdOverlay::Update() {
    if (!showing_) return;
    if (secondsLeft() <= Time::kEpsilon) {
        End(Outcome::Finished);
        return;
    }
    Refresh();
}

void HouseAdOverlay::Refresh() {
    const double left = secondsLeft();
    if (Image* ring = ring_.Get())
        ring->fillAmount(static_cast<float>(1.0 - left / kCountdownSeconds));
    if (Text* seconds = seconds_.Get())
        seconds->text(std::to_string(static_cast<int>(std::ceil(left - Time::kEpsilon))));
}

void HouseAdOverlay::Finish() {
    if (showing_) End(Outcome::Finished);
}

void HouseAdOverlay::Close() {
    if (showing_) End(Outcome::Closed);
}

void HouseAdOverlay::End(Outcome outcome) {
    showing_ = false;
    tickEnabled(false);
    if (GameObject* screen = screen_.Get()) screen->SetActive(false);
    // The handler may show the next ad at once, so it is taken out before it runs.
    Action<Outcome> onEnd = std::move(onEnd_);
    onEnd_ = {};
    onEnd(outcome);
}
