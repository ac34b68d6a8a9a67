// Layout of the two screens in reference units (1080 x 1920): the hint bulb, the label and the
// settings gear along the top, four round buttons with captions along the bottom.
#include "content/GameScreen.h"

#include "content/ProceduralIcons.h"
#include "content/ProceduralPictures.h"
#include "content/UiKit.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace Brimly::Content {

using namespace UiKit;
using Game::UI::UIButton;

namespace {

// Lays out the playing screen, the win screen and the tap cover, and records in ScreenObjects the
// parts that are changed, shown or tapped later. BuildMain and BuildWin fill different fields of
// the same struct, so both must have run before all of it can be read. Positions are offsets from
// an anchor on the parent, which keeps the two bars at a fixed distance from their edges whatever
// the screen's height. Parts that start hidden are built in full and then switched off, so showing
// them takes only an activation.
const Vector2 kTop(0.5f, 1), kBottom(0.5f, 0), kMiddle(0.5f, 0.5f);
constexpr float kButton = 170.0f;
constexpr Color kPink{0.95f, 0.42f, 0.62f, 1};

UIButton* BarButton(const char* name, Transform* parent, float x, Color color,
                    std::shared_ptr<Sprite> icon, const char* caption) {
    UIButton* button = IconButton(name, parent, kBottom, Vector2(x, GameScreen::kBarY), kButton,
                                  color, std::move(icon));
    Label(std::string(name) + "Caption", parent, kBottom, Vector2(x, GameScreen::kBarY - 128),
          caption, 38, Vector2(240, 60), Color(1, 1, 1, 0.85f));
    return button;
}

void BuildTopBar(Transform* main, ScreenObjects& s) {
    GameObject* pill = Box("LevelPill", main, kTop, Vector2(0, -130), Vector2(460, 124));
    RoundFace(pill, Color(0.02f, 0.02f, 0.1f, 0.4f))->raycastTarget(false);
    s.levelText = Label("LevelText", pill->transform(), kMiddle, Vector2(0, 2), "Level: 1", 68,
                        Vector2(440, 120));
    s.setting = IconButton("BtnSetting", main, Vector2(1, 1), Vector2(-115, -130), 136,
                           Color(0.3f, 0.32f, 0.56f, 1), ProceduralIcons::Gear());
    // The hint, across from the gear: a thumb reaches either corner. The button and its shadow
    // share a holder, which shows, hides and shakes them as one.
    GameObject* bulb = Box("HintBulb", main, Vector2(0, 1), Vector2(115, -130), Vector2(136, 136));
    s.hint = IconButton("BtnHint", bulb->transform(), kMiddle, Vector2(0, 0), 136,
                        Color(0.96f, 0.66f, 0.16f, 1), ProceduralIcons::Bulb());
    s.hintHolder = bulb;
}

void BuildButtonBar(Transform* main, ScreenObjects& s) {
    s.undo = BarButton("BtnUndo", main, -345, Colors::kBlue, ProceduralIcons::Undo(), "Undo");
    Transform* undo = s.undo->transform();
    GameObject* count = Badge("StepBadge", undo, Colors::kRed, nullptr, 76);
    s.returnStepText = Label("ReturnStepText", count->transform(), kMiddle, Vector2(0, 1), "3", 46,
                             Vector2(76, 76));
    // No free undo left: a video refills them, and this mark says so over the count.
    s.addReturnStep = Badge("AddReturnStep", undo, Colors::kOrange, ProceduralIcons::Video(), 84);
    s.addReturnStep->SetActive(false);

    s.reset =
        BarButton("BtnReset", main, -115, Colors::kViolet, ProceduralIcons::Reset(), "Restart");

    // The hint glows round the extra-tube button: made just before it at the same place, so
    // the button is drawn over it rather than tinted by it.
    Image* halo = Decoration("AddCollectionTut", main, ProceduralPictures::Glow(), kBottom,
                             Vector2(115, GameScreen::kBarY), Vector2(330, 330),
                             Color(1, 0.93f, 0.45f, 0.9f));
    s.addCollectionTut = halo->gameObject();
    s.addCollectionTut->SetActive(false);
    s.addCollection = BarButton("BtnAddCollection", main, 115, Colors::kGreen,
                                ProceduralIcons::Plus(), "Add tube");
    Badge("VideoBadge", s.addCollection->transform(), Colors::kOrange, ProceduralIcons::Video(),
          70);

    s.skip = BarButton("BtnSkip", main, 345, kPink, ProceduralIcons::Skip(), "Skip");
    Badge("VideoBadge", s.skip->transform(), Colors::kOrange, ProceduralIcons::Video(), 70);
}

}  // namespace

void GameScreen::BuildMain(Transform* safeArea, ScreenObjects& s) {
    s.mainScreen = Stretch("MainScreen", safeArea);
    BuildTopBar(s.mainScreen->transform(), s);
    BuildButtonBar(s.mainScreen->transform(), s);
}

void GameScreen::BuildWin(Transform* root, ScreenObjects& s) {
    s.winScreen = Stretch("WinScreen", root);
    s.winScreen->AddComponent<Image>()->color(Color(0.02f, 0.02f, 0.08f, 0.55f));
    Transform* win = s.winScreen->transform();
    Decoration("Glow", win, ProceduralPictures::Glow(), kMiddle, Vector2(0, 330), Vector2(900, 900),
               Color(1, 0.85f, 0.4f, 0.35f));
    Transform* card = Card("Card", win, Vector2(0, 0), Vector2(820, 780))->transform();
    const float stars[][3] = {{-190, -30, 130}, {0, 10, 180}, {190, -30, 130}};
    for (const auto& star : stars) {
        Decoration("StarShadow", card, ProceduralIcons::Star(), kTop, Vector2(star[0], star[1] - 8),
                   Vector2(star[2], star[2]), Color(0.3f, 0.2f, 0.05f, 0.25f));
        // A star not earned shows as a pale one, so the card always counts out of three.
        Decoration("StarEmpty", card, ProceduralIcons::Star(), kTop, Vector2(star[0], star[1]),
                   Vector2(star[2], star[2]), Color(0.82f, 0.8f, 0.86f, 1));
        s.winStars.push_back(Decoration("Star", card, ProceduralIcons::Star(), kTop,
                                        Vector2(star[0], star[1]), Vector2(star[2], star[2]),
                                        Colors::kGold)
                                 ->gameObject());
    }
    Label("TxtWell", card, kTop, Vector2(0, -200), "Well poured!", 84, Vector2(780, 120),
          Colors::kViolet);
    s.txtLevelWin = Label("TxtLevelWin", card, kTop, Vector2(0, -320), "Level: 1", 60,
                          Vector2(700, 100), Colors::kInk);
    s.txtPours = Label("TxtPours", card, kTop, Vector2(0, -400), "", 44, Vector2(700, 70),
                       Color(Colors::kInk.r, Colors::kInk.g, Colors::kInk.b, 0.7f), false);
    s.next = TextButton("BtnNext", card, kBottom, Vector2(0, 120), Vector2(460, 150),
                        Colors::kGreen, "Next", 66);
    s.winScreen->SetActive(false);

    // Holds every tap while the win plays out, drawing nothing.
    s.waitBg = Stretch("WaitBg", root);
    s.waitBg->AddComponent<Image>()->color(Color::clear());
    s.waitBg->SetActive(false);
}

}  // namespace Brimly::Content
