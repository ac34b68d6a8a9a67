// The buttons' handlers: each refuses while a tube is moving, as the controller's operations
// expect.
#include "content/ScreenButtons.h"

#include "core/Gameplay.h"
#include "platform/engine/ui/Button.h"
#include "screens/GameplayUI.h"

namespace Content {

namespace {

using Colvane::Gameplay::Gameplay;

// The controller when it can act now, else nullptr.
Gameplay* Idle() {
    Gameplay* g = Gameplay::Instance();
    return g && !g->CheckAllCollections() ? g : nullptr;
}

}  // namespace

void ScreenButtons::Start() {
    if (undo)
        undo->onClick().Add([] {
            if (Gameplay* g = Idle(); g && g->BackStepCount() > 0) g->BackStep();
        });
    if (addTube)
        addTube->onClick().Add([] {
            Gameplay* g = Idle();
            if (!g) return;
            if (GameplayUI* ui = GameplayUI::Instance()) ui->TurnAddCollectionTut(false);
            g->AddNewCollections();
        });
    if (reset)
        reset->onClick().Add([] {
            if (Gameplay* g = Idle()) g->OnReplay();
        });
    if (next)
        next->onClick().Add([] {
            if (GameplayUI* ui = GameplayUI::Instance()) ui->OnNextLevel();
        });
}

}  // namespace Content
