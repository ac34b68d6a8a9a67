// BasePanel: the base of panels made by PanelManager; every operation is an empty hook for
// derived panels.
#pragma once

#include "platform/engine/scene/Component.h"

class BasePanel : public Component {
  public:
    virtual void Init() {}
    void Start() override {}
    void OnDestroy() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    virtual void Hide() {}
    void PopupScaleShow() {}
    void PopupScaleHide() {}
};
