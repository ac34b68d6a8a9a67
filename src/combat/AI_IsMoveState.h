// AI_IsMoveState: a placeholder component kept for scene objects that carry it; it does nothing.
#pragma once

#include "platform/engine/scene/Component.h"

class AI_IsMoveState : public Component {};
