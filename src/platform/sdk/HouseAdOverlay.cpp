// HouseAdOverlay: the countdown reads the real-time clock from the frame the ad was shown in,
// so the ring is exact whatever the frame rate and the time scale.
#include "platform/sdk/HouseAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/tasks/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace {

// Above every canvas the game authors.
constexpr int kSortingOrder = 30000;

constexpr const char* kRewardedMessage = "Watch to the end for your reward";
constexpr const char* kInterstitialMessage = "The game goes on in a moment";

// Both anchors sit on one point, so the rectangle does not stretch with its parent: `size` is its
// full size and `position` its offset from that point.
RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rect = go->rectTransform();
    rect->anchorMin(anchor);
    rect->anchorMax(anchor);
    rect->anchoredPosition(position);
    rect->sizeDelta(size);
    return rect;
}

// A white ring (or, with inner 0, a disc) with smooth edges: the radial fill then cuts an arc
// of it, as a countdown ring should look. Painted when an ad first shows.
std::shared_ptr<Sprite> RoundPicture(const char* name, float inner) {
    constexpr int size = 256;
    auto texture = std::make_shared<Texture2D>(size, size, name);
    // The painter runs later, after this function has returned, so `inner` is captured by value.
    texture->PaintLater([inner] {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
        const float half = size / 2.0f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Distance from the middle of the picture to the middle of the pixel, hence the
                // added half.
                const float r = std::hypot(static_cast<float>(x) + 0.5f - half,
                                           static_cast<float>(y) + 0.5f - half);
                // Both distances are negative inside the band. With inner 0.8 it runs from radius
                // 102.4 to 126.5: at 115 alpha is 1, at 126.5 it is 0.5 and from 127 on it is 0,
                // so the fade ends before the picture's border. With inner 0 the second distance
                // is never positive and no hole appears.
                const float outside = r - (half - 1.5f), within = inner * half - r;
                const float alpha = std::clamp(0.5f - std::max(outside, within), 0.0f, 1.0f);
                Texture2D::Encode(
                    Color(1, 1, 1, alpha),
                    &px[(static_cast<std::size_t>(y) * size + static_cast<std::size_t>(x)) * 4]);
            }
        return px;
    });
    return Sprite::Create(texture, name);
}

Image* AddRound(GameObject* go, const std::shared_ptr<Sprite>& picture, Color color) {
    Image* image = go->AddComponent<Image>();
    image->sprite(picture);
    image->color(color);
    // Decoration must not take pointer presses; AddLabel does the same, so a press on the "X" is
    // left to the button face under it.
    image->raycastTarget(false);
    return image;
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
    // Keeps the overlay through scene changes, so an ad on screen and the load tasks started on
    // this component are not cut off by one.
    GameObject::DontDestroyOnLoad(root);
    return root->AddComponent<HouseAdOverlay>();
}

void HouseAdOverlay::Awake() {
    Build();
    // No per-frame work while no ad is up; Show turns the tick on and End turns it off.
    tickEnabled(false);
}

void HouseAdOverlay::Build() {
    // Static, so the two pictures are made once and shared by every overlay built later.
    static const std::shared_ptr<Sprite> ring = RoundPicture("HouseAdRing", 0.8f);
    static const std::shared_ptr<Sprite> disc = RoundPicture("HouseAdDisc", 0.0f);
    GameObject* screen = GameObject::CreateUI("Screen", transform());
    Canvas* canvas = screen->AddComponent<Canvas>();
    canvas->sortingOrder(kSortingOrder);
    // Laid out on a portrait phone's 1080 x 1920, all of which stays on any screen.
    auto* scaler = screen->AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1080.0f, 1920.0f});
    scaler->screenMatchMode(CanvasScaler::ScreenMatchMode::Expand);

    // The backdrop catches every pointer, so nothing of the game under it can be pressed.
    GameObject* backdrop = GameObject::CreateUI("Backdrop", screen->transform());
    RectTransform* fill = backdrop->rectTransform();
    fill->anchorMin({0.0f, 0.0f});
    fill->anchorMax({1.0f, 1.0f});
    fill->sizeDelta({0.0f, 0.0f});
    backdrop->AddComponent<Image>()->color({0.06f, 0.08f, 0.14f, 0.97f});

    GameObject* title = GameObject::CreateUI("Title", screen->transform());
    Place(title, {0.5f, 0.5f}, {0.0f, 560.0f}, {900.0f, 150.0f});
    AddLabel(title, "Brimly", 110)->fontStyle(FontStyle::Bold);

    GameObject* message = GameObject::CreateUI("Message", screen->transform());
    Place(message, {0.5f, 0.5f}, {0.0f, -380.0f}, {900.0f, 90.0f});
    message_ = AddLabel(message, kRewardedMessage, 48);

    // A faint full ring in the same place and size as the bright one, showing the part of the
    // countdown still to come.
    GameObject* track = GameObject::CreateUI("Track", screen->transform());
    Place(track, {0.5f, 0.5f}, {0.0f, 60.0f}, {420.0f, 420.0f});
    AddRound(track, ring, {1.0f, 1.0f, 1.0f, 0.12f});
    GameObject* ringObject = GameObject::CreateUI("Ring", screen->transform());
    Place(ringObject, {0.5f, 0.5f}, {0.0f, 60.0f}, {420.0f, 420.0f});
    Image* ringImage = AddRound(ringObject, ring, {0.35f, 0.8f, 1.0f, 1.0f});
    ringImage->type(Image::Type::Filled);
    ringImage->fillMethod(Image::FillMethod::Radial360);
    ringImage->fillOrigin(2);  // from the top, as a clock hand starts
    ringImage->fillAmount(0.0f);
    ring_ = ringImage;

    GameObject* seconds = GameObject::CreateUI("Seconds", ringObject->transform());
    Place(seconds, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 200.0f});
    seconds_ = AddLabel(seconds, "", 150);
    seconds_->fontStyle(FontStyle::Bold);

    GameObject* close = GameObject::CreateUI("Close", screen->transform());
    Place(close, {1.0f, 1.0f}, {-100.0f, -100.0f}, {120.0f, 120.0f});
    // Not made with AddRound, which turns off pointer hits: this face is what the button is
    // pressed on.
    Image* closeFace = close->AddComponent<Image>();
    closeFace->sprite(disc);
    closeFace->color({1.0f, 1.0f, 1.0f, 0.22f});
    Button* button = close->AddComponent<Button>();
    button->onClick().Add(Action<>(this, &HouseAdOverlay::Close));
    close_ = button;
    GameObject* cross = GameObject::CreateUI("Label", close->transform());
    Place(cross, {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f});
    AddLabel(cross, "X", 56)->fontStyle(FontStyle::Bold);

    screen_ = screen;
    screen->SetActive(false);
}

void HouseAdOverlay::Show(bool rewarded, Action<Outcome> onEnd) {
    // Thrown before anything is changed, so the ad already on screen keeps its handler and its
    // start time.
    if (showing_) throw std::logic_error("HouseAdOverlay::Show: an ad is already showing");
    showing_ = true;
    rewarded_ = rewarded;
    onEnd_ = std::move(onEnd);
    // Must be set before Refresh below, which works out the time left from it.
    startedAt_ = Time::unscaledTimeAsDouble();
    if (Text* message = message_.Get())
        message->text(rewarded ? kRewardedMessage : kInterstitialMessage);
    if (GameObject* screen = screen_.Get()) screen->SetActive(true);
    tickEnabled(true);
    // Drawn at once, otherwise the ring and number left by the previous ad would stand until the
    // next Update.
    Refresh();
}

double HouseAdOverlay::secondsLeft() const {
    if (!showing_) return 0.0;
    return std::max(0.0, kCountdownSeconds - (Time::unscaledTimeAsDouble() - startedAt_));
}

void HouseAdOverlay::Update() {
    if (!showing_) return;
    // The same tolerance as in Refresh, so an ad that is still running shows at least 1 and the
    // number 0 is not drawn before the end.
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
    // Rounded up: 2.3 seconds left reads 3. Taking off the tolerance first keeps a hair over 2
    // from reading 3.
    if (Text* seconds = seconds_.Get())
        seconds->text(std::to_string(static_cast<int>(std::ceil(left - Time::kEpsilon))));
}

// Ends the ad with the outcome of a countdown that ran out, however much time is left. Like Close,
// it does nothing when no ad is showing, so a second call cannot run the handler twice.
void HouseAdOverlay::Finish() {
    if (showing_) End(Outcome::Finished);
}

void HouseAdOverlay::Close() {
    if (showing_) End(Outcome::Closed);
}

void HouseAdOverlay::End(Outcome outcome) {
    // All state is put back before the handler runs. With showing_ still true a Show from the
    // handler would throw, and hiding the screen or stopping the tick afterwards would switch off
    // the new ad.
    showing_ = false;
    tickEnabled(false);
    if (GameObject* screen = screen_.Get()) screen->SetActive(false);
    // The handler may show the next ad at once, so it is taken out before it runs.
    Action<Outcome> onEnd = std::move(onEnd_);
    // A moved-from Action need not be empty, so it is cleared by hand, and before the call,
    // because a Show inside the handler stores a new one here.
    onEnd_ = {};
    onEnd(outcome);
}
