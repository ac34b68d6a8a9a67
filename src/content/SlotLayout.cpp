// The playfield is laid out again when a row or slot comes or goes.
#include "content/SlotLayout.h"

#include "content/BoardView.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"

namespace Brimly::Content {

void SlotLayout::Arrange() {
    Transform* row = isRow ? transform() : transform()->parent();
    Transform* playfield = row ? row->parent() : nullptr;
    // Nothing to do while the playfield itself goes away or is hidden.
    if (!playfield || !playfield->gameObject()->activeInHierarchy()) return;
    if (auto* view = playfield->gameObject()->GetComponent<BoardView>()) view->Arrange();
}

}  // namespace Brimly::Content
