// The operation is looked up at the press: the buttons hold no game screen of their own.
#include "content/ScreenButtons.h"

#include <utility>

#include "content/GamePopups.h"
#include "content/GameScreen.h"
#include "content/UiKit.h"
#include "platform/engine/base/Action.h"
#include "screens/GameplayUI.h"

namespace Brimly::Content {

namespace {

void On(Button* button, void (GameplayUI::*operation)()) {
    button->onClick() += Action<>([operation] {
        if (GameplayUI* ui = GameplayUI::Instance()) (ui->*operation)();
    });
}

}  // namespace

void ScreenButtons::Bind(const ScreenObjects& s, const PopupParts& p, AudioSource* click) {
    const std::pair<Button*, void (GameplayUI::*)()> bindings[] = {
        {s.next, &GameplayUI::OnNextLevel},
        {s.skip, &GameplayUI::OnNextLevelByVideo},
        {s.reset, &GameplayUI::OnReset},
        {s.undo, &GameplayUI::OnLoadLastHistory},
        {s.addCollection, &GameplayUI::OnAddCollection},
        {s.setting, &GameplayUI::OnSetting},
        {s.hint, &GameplayUI::OnHint},
        {p.settingsClose, &GameplayUI::OffSetting},
        {p.sound, &GameplayUI::TurnSound},
        {p.vibrate, &GameplayUI::TurnVibrate},
        {p.symbols, &GameplayUI::TurnSymbols},
        {p.rateNow, &GameplayUI::Rate},
        {p.rateLater, &GameplayUI::CloseAllPopup},
        {p.quitNow, &GameplayUI::OnQuitApp},
        {p.cancelQuit, &GameplayUI::OnCancelQuitApp},
        {p.adsMissingClose, &GameplayUI::CloseAllPopup},
    };
    for (const auto& [button, operation] : bindings) {
        On(button, operation);
        // After the operation, so turning sound on ticks and turning it off does not.
        UiKit::ClickSound(button, click);
    }
}

}  // namespace Brimly::Content
