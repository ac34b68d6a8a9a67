// BaseScreen: the base of full screens shown by ScreenManager; every hook is empty, for the
// screens to fill in. Init runs each time the screen is shown.
#pragma once

#include <any>
#include <vector>

#include "ui/BaseManager.h"

namespace Game::UI {

class BaseScreen : public BaseManager {
  public:
    void Start() override {}
    void OnDestroy() override {}
    virtual void AddListener() {}
    virtual void RemoveListener() {}
    virtual void Init() {}
    virtual void Init(const std::vector<std::any>& para) { (void)para; }
    void OnEnable() override {}
    void OnDisable() override {}
};

}  // namespace Game::UI
