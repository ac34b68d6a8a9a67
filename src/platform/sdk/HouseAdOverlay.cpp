// HouseAdOverlay: the countdown reads the real-time clock from the frame the ad was shown in,
// so the ring is exact whatever the frame rate and the time scale.
#include "platform/sdk/HouseAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>
#include <stdexcept>
#include <utility>

#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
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

// The overlay draws its own pictures: it belongs to the platform layer, below the game's art.
// Each is white, tinted by its image, with edges smoothed over one pixel.
std::shared_ptr<Sprite> Paint(int size, const char* name, const std::function<float(float, float)>& distance) {
    auto texture = std::make_shared<Texture2D>(size, size, name);
    std::vector<Color> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    const float half = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = distance(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
            pixels[static_cast<std::size_t>(y * size + x)] = {1, 1, 1, std::clamp(0.5f - d, 0.0f, 1.0f)};
        }
    texture->SetPixels(std::move(pixels));
    return Sprite::Create(std::move(texture), name);
}

constexpr int kRingSize = 240;
constexpr float kRingWidth = 18.0f;

const std::shared_ptr<Sprite>& RingPicture() {
    static const std::shared_ptr<Sprite> sprite = Paint(kRingSize, "AdRing", [](float x, float y) {
        const float outer = kRingSize / 2.0f - 2.0f;
        return std::abs(std::hypot(x, y) - (outer - kRingWidth / 2.0f)) - kRingWidth / 2.0f;
    });
    return sprite;
}

const std::shared_ptr<Sprite>& DiscPicture() {
    static const std::shared_ptr<Sprite> sprite =
        Paint(96, "AdDisc", [](float x, float y) { return std::hypot(x, y) - 46.0f; });
    return sprite;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

const std::shared_ptr<Sprite>& CrossPicture() {
    static const std::shared_ptr<Sprite> sprite = Paint(48, "AdCross", [](float x, float y) {
        constexpr float arm = 15.0f, half = 3.5f;
        return std::min(SegmentDistance(x, y, -arm, -arm, arm, arm),
                        SegmentDistance(x, y, -arm, arm, arm, -arm)) - half;
    });
    return sprite;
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

    // The whole ring faintly, and over it the part of the countdown that has run.
    GameObject* track = GameObject::CreateUI("RingTrack", screen->transform());
    Place(track, {0.5f, 0.55f}, {0.0f, 0.0f}, {240.0f, 240.0f});
    Image* trackImage = track->AddComponent<Image>();
    trackImage->sprite(RingPicture());
    trackImage->color({1.0f, 1.0f, 1.0f, 0.12f});
    trackImage->raycastTarget(false);

    GameObject* ring = GameObject::CreateUI("Ring", screen->transform());
    Place(ring, {0.5f, 0.55f}, {0.0f, 0.0f}, {240.0f, 240.0f});
    Image* ringImage = ring->AddComponent<Image>();
    ringImage->sprite(RingPicture());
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
    Image* closeFace = close->AddComponent<Image>();
    closeFace->sprite(DiscPicture());
    closeFace->color({1.0f, 1.0f, 1.0f, 0.22f});
    Button* button = close->AddComponent<Button>();
    button->onClick().Add(Action<>(this, &HouseAdOverlay::Close));
    close_ = button;
    GameObject* cross = GameObject::CreateUI("Cross", close->transform());
    Place(cross, {0.5f, 0.5f}, {0.0f, 0.0f}, {48.0f, 48.0f});
    Image* crossImage = cross->AddComponent<Image>();
    crossImage->sprite(CrossPicture());
    crossImage->raycastTarget(false);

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
