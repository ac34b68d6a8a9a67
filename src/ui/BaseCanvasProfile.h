// BaseCanvasProfile<T>: picks, among designer-made profiles, the one whose aspect ratio is
// closest to the screen's and applies it at start (Fix() applies it again on request). Among
// profiles at the same distance the one listed first wins.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/base/Math.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/scene/Component.h"

namespace Framework::UI {

class CanvasProfile {
  public:
    std::string name;
    Vector2 screenSize;
    float aspectRatio = 0.0f;
};

template <class T>
class BaseCanvasProfile : public Component {
  public:
    std::vector<T> profiles;

    float CurrentScreenAspect() const {
        return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    }
    T CurrentProfile() const { return FindClosestScreenSize(CurrentScreenAspect()); }

    // An empty list does nothing.
    void Start() override {
        if (!profiles.empty()) Fix();
    }
    virtual void Fix() {
        if (!profiles.empty()) OnApplyProfile(FindClosestScreenSize(CurrentScreenAspect()));
    }
    virtual void OnApplyProfile(T profile) = 0;
    // Throws std::out_of_range on an empty list.
    virtual T FindClosestScreenSize(float aspect) const {
        if (profiles.empty()) throw std::out_of_range("BaseCanvasProfile: no profiles");
        auto distance = [aspect](const T& p) { return std::abs(p.aspectRatio - aspect); };
        // min_element keeps the first of equal distances, as a stable sort would.
        return *std::min_element(profiles.begin(), profiles.end(),
                                 [&](const T& a, const T& b) { return distance(a) < distance(b); });
    }
};

}  // namespace Framework::UI
