// Layouts of the popups: a light card in the middle of the screen, a title, a line or two of
// text, and the buttons along the bottom of the card.
#include "content/GamePopups.h"

#include "content/ProceduralIcons.h"
#include "content/ProceduralPictures.h"
#include "content/UiKit.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/Resources.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/PopupManager.h"

namespace Brimly::Content {

using namespace UiKit;
using Game::UI::UIButton;

namespace {

// Builds the four popups under one manager object and supplies the templates of the two masks.
// Build makes the manager, then passes its transform and one PopupParts to each builder, which
// stores there the objects and buttons it makes; no tap handler is attached here, so the caller
// wires them through the returned struct. Each popup starts in PopupWithCard, which hides it and
// gives its GamePopup the part to scale, and activating it later runs OnEnable. Register only
// stores factories, so a mask exists once its factory is run.
const Vector2 kMiddle(0.5f, 0.5f);

// The colour comes by reference and is set before anything else is made: the browser build
// once drew the mask red, its colour argument's copy overwritten by the name's temporary string
// while the object was made.
GameObject* MaskObject(const char* name, Transform* parent, const Color& color) {
    const Color tint = color;
    GameObject* go = GameObject::CreateUI(name, parent);
    // A raycast target: taps on it stop there, so nothing below the popup takes them.
    go->AddComponent<Image>()->color(tint);
    RectTransform* rect = go->rectTransform();
    // Anchors on the parent's opposite corners plus a zero size delta keep the mask exactly as
    // large as its parent, whatever the screen's shape.
    rect->anchorMin(Vector2(0, 0));
    rect->anchorMax(Vector2(1, 1));
    rect->sizeDelta(Vector2(0, 0));
    rect->anchoredPosition(Vector2(0, 0));
    return go;
}

// A hidden popup stretched over `parent` with its card; answers the card.
GameObject* PopupWithCard(const char* name, Transform* parent, Vector2 cardSize,
                          GameObject*& popup) {
    // `popup` refers to the caller's PopupParts field, so the popup itself is handed back here
    // while the return value carries the card.
    popup = Stretch(name, parent);
    // Hidden before the GamePopup component is added, so its scale settings are in place by the
    // time the popup is first enabled.
    popup->SetActive(false);
    GameObject* holder = Stretch("Content", popup->transform());
    GameObject* card = Card("Card", holder->transform(), Vector2(0, 0), cardSize);
    // The component sits on the popup but scales the "Content" holder, so all that is placed under
    // the holder scales as one.
    popup->AddComponent<GamePopup>()->Animate(holder->transform());
    return card;
}

// `y` counts from the card's top edge, so it is negative going down: -90 centres the title 90
// units below the edge.
void Title(Transform* card, float y, const std::string& text, Color color = Colors::kInk) {
    Label("Title", card, Vector2(0.5f, 1), Vector2(0, y), text, 68, Vector2(780, 110), color);
}

void Body(Transform* card, float y, const std::string& text, float height = 150) {
    Text* body =
        Label("Text", card, Vector2(0.5f, 1), Vector2(0, y), text, 42, Vector2(700, height),
              Color(Colors::kInk.r, Colors::kInk.g, Colors::kInk.b, 0.8f), false);
    body->lineSpacing(1.1f);
}

// A tile that switches between two looks: the on and off children, each a coloured face and
// an icon; only the button's own transparent face takes the tap.
UIButton* SwitchTile(const char* name, Transform* card, float x, const char* onName,
                     const char* offName, std::shared_ptr<Sprite> onIcon,
                     std::shared_ptr<Sprite> offIcon, GameObject*& on, GameObject*& off) {
    // Tiles 220 wide at x -260, 0 and 260 leave gaps of 40 between them, and 40 to each side of
    // the 820 wide card.
    const Vector2 at(x, 40), size(220, 220);
    // Made before the tile and under the same parent, so the tile is drawn over its shadow.
    ShadowUnder(card, kMiddle, at, size);
    GameObject* go = Box(name, card, kMiddle, at, size);
    RoundFace(go, Color(1, 1, 1, 0.001f));
    auto* button = go->AddComponent<UIButton>();
    auto look = [&](const char* lookName, Color color, std::shared_ptr<Sprite> icon) {
        GameObject* face = Stretch(lookName, go->transform());
        RoundFace(face, color)->raycastTarget(false);
        Decoration("Icon", face->transform(), std::move(icon), kMiddle, Vector2(0, 0),
                   Vector2(145, 145), Color::white());
        return face;
    };
    // Face and icon share one parent, so a single SetActive switches a whole look. The two looks
    // overlap exactly, so whoever changes the setting must switch both.
    on = look(onName, Colors::kGreen, std::move(onIcon));
    off = look(offName, Colors::kGrey, std::move(offIcon));
    off->SetActive(false);
    return button;
}

void BuildSettings(Transform* parent, PopupParts& p) {
    Transform* card =
        PopupWithCard("PopupSeting", parent, Vector2(820, 760), p.settings)->transform();
    Title(card, -90, "Settings");
    p.sound = SwitchTile("BtnSound", card, -260, "OnSound", "OffSound", ProceduralIcons::SoundOn(),
                         ProceduralIcons::SoundOff(), p.onSound, p.offSound);
    p.vibrate =
        SwitchTile("BtnVibrate", card, 0, "OnVibrate", "OffVibrate", ProceduralIcons::VibrateOn(),
                   ProceduralIcons::VibrateOff(), p.onVibrate, p.offVibrate);
    p.symbols =
        SwitchTile("BtnSymbols", card, 260, "OnSymbols", "OffSymbols", ProceduralIcons::SymbolsOn(),
                   ProceduralIcons::SymbolsOff(), p.onSymbols, p.offSymbols);
    // Symbols start off, unlike the other two.
    p.onSymbols->SetActive(false);
    // SwitchTile leaves the on look showing, so both calls are needed; without this one the tile
    // would show neither look.
    p.offSymbols->SetActive(true);
    // The tiles end 70 below the card's middle (40 - 110), and the captions, 70 high around -125,
    // start at 90 below it.
    Label("SoundLabel", card, kMiddle, Vector2(-260, -125), "Sound", 40, Vector2(260, 70),
          Colors::kInk);
    Label("VibrateLabel", card, kMiddle, Vector2(0, -125), "Vibration", 40, Vector2(260, 70),
          Colors::kInk);
    Label("SymbolsLabel", card, kMiddle, Vector2(260, -125), "Symbols", 40, Vector2(260, 70),
          Colors::kInk);
    p.settingsClose = TextButton("BtnSettingClose", card, Vector2(0.5f, 0), Vector2(0, 110),
                                 Vector2(380, 130), Colors::kBlue, "Close");
}

void BuildRate(Transform* parent, PopupParts& p) {
    Transform* card = PopupWithCard("RatePopup", parent, Vector2(860, 800), p.rate)->transform();
    Title(card, -90, "Enjoying Brimly?");
    // k - 2 runs from -2 to 2, giving x -240, -120, 0, 120 and 240: a centred row with gaps of 10
    // between stars 110 wide.
    for (int k = 0; k < 5; ++k)
        Decoration("Star", card, ProceduralIcons::Star(), Vector2(0.5f, 1),
                   Vector2(static_cast<float>(k - 2) * 120.0f, -230), Vector2(110, 110),
                   Colors::kGold);
    Body(card, -400, "Like the game? Please rate it!");
    p.rateLater = TextButton("BtnRateLater", card, Vector2(0.5f, 0), Vector2(-190, 110),
                             Vector2(320, 130), Colors::kGrey, "Later");
    p.rateNow = TextButton("BtnRate", card, Vector2(0.5f, 0), Vector2(190, 110), Vector2(320, 130),
                           Colors::kGreen, "Rate");
}

void BuildQuit(Transform* parent, PopupParts& p) {
    Transform* card = PopupWithCard("PopupQuit", parent, Vector2(820, 600), p.quit)->transform();
    Title(card, -90, "Leaving?");
    Body(card, -235, "Do you want to quit the game?", 110);
    // At 180 either side of the middle, two buttons 320 wide keep a gap of 40.
    p.cancelQuit = TextButton("BtnCancelQuit", card, Vector2(0.5f, 0), Vector2(-180, 110),
                              Vector2(320, 130), Colors::kBlue, "Cancel");
    p.quitNow = TextButton("BtnQuit", card, Vector2(0.5f, 0), Vector2(180, 110), Vector2(320, 130),
                           Colors::kRed, "Quit");
}

void BuildAdsMissing(Transform* parent, PopupParts& p) {
    Transform* card =
        PopupWithCard("AdsMissingPopup", parent, Vector2(820, 720), p.adsMissing)->transform();
    Image* disc = Decoration("VideoDisc", card, ProceduralPictures::Disc(), Vector2(0.5f, 1),
                             Vector2(0, -120), Vector2(150, 150), Colors::kOrange);
    Decoration("Icon", disc->transform(), ProceduralIcons::Video(), kMiddle, Vector2(0, 0),
               Vector2(96, 96), Color::white());
    // Lower than the other popups' titles, since the disc reaches 195 below the card's top and
    // this title's box starts at 205.
    Title(card, -260, "No video yet");
    Body(card, -390, "No video could be shown. Please try again later.");
    p.adsMissingClose = TextButton("BtnAdsMissingClose", card, Vector2(0.5f, 0), Vector2(0, 110),
                                   Vector2(320, 130), Colors::kBlue, "OK");
}

}  // namespace

// Only stores the settings and starts nothing.
void GamePopup::Animate(Transform* card) {
    bgScale = card;
    customScale = Vector3(0.82f, 0.82f, 1.0f);
    animShow = Ease::OutBack;
    animDuration = 0.25f;
}

// Init runs on every activation, not once, so whatever it does must bear repeating.
void GamePopup::OnEnable() {
    BasePopup::OnEnable();
    Init();
}

void GamePopups::Register() {
    Resources::Register("Popups/Mask",
                        [](Transform* parent) { return MaskObject("Mask", parent, kMaskColor); });
    // Wholly transparent, so the picture stays unchanged, yet its Image still stops taps.
    Resources::Register("Popups/MaskClose", [](Transform* parent) {
        return MaskObject("MaskClose", parent, Color::clear());
    });
}

PopupParts GamePopups::Build(Transform* parent) {
    PopupParts p;
    p.manager = Stretch("Popups", parent);
    p.manager->AddComponent<Game::UI::PopupManager>();
    Transform* group = p.manager->transform();
    BuildSettings(group, p);
    BuildRate(group, p);
    BuildQuit(group, p);
    BuildAdsMissing(group, p);
    return p;
}

}  // namespace Brimly::Content
