// The tube value: queries, the pour rule and the state string.
#include "rules/Tube.h"

#include <algorithm>
#include <stdexcept>

namespace Colvane::Rules {

namespace {

void RequireColor(int color) {
    if (color < 0) {
        throw std::invalid_argument("Tube: colour id " + std::to_string(color) +
                                    " is negative; empty slots are not stored as layers");
    }
}

}  // namespace

Tube::Tube(std::vector<int> layers) : layers_(std::move(layers)) {
    // The check reads layers_, because the parameter has already been moved from. A negative id
    // throws here, so no Tube with a bad layer comes into being.
    for (int c : layers_) RequireColor(c);
}

Tube::Tube(std::initializer_list<int> layers) : Tube(std::vector<int>(layers)) {}

int Tube::TopColor() const noexcept {
    return layers_.empty() ? kNoColor : layers_.back();
}

int Tube::TopRun() const noexcept {
    if (layers_.empty()) return 0;
    const int top = layers_.back();
    int run = 0;
    // Counting stops at the first other colour below the top: {1, 2, 2} gives 2, but {2, 1, 2}
    // gives 1.
    for (auto it = layers_.rbegin(); it != layers_.rend() && *it == top; ++it) ++run;
    return run;
}

bool Tube::IsSameColor() const noexcept {
    // Looks for two neighbours that differ. Finding none means one colour, which also holds for
    // zero or one layer.
    return std::adjacent_find(layers_.begin(), layers_.end(), std::not_equal_to<>()) ==
           layers_.end();
}

bool Tube::IsComplete() const noexcept {
    return Count() == kFullTube && IsSameColor();
}

bool Tube::IsSameTopColor(const Tube& to) const noexcept {
    // This test comes first, so two empty tubes give false.
    if (IsEmpty()) return false;
    if (to.IsEmpty()) return true;
    return TopColor() == to.TopColor();
}

std::string Tube::StateString() const {
    std::string s;
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) s += std::to_string(*it);
    // Two layers {0, 1} read "10__" and an empty tube "____"; five or more layers get no padding.
    if (Count() < kFullTube) s.append(static_cast<size_t>(kFullTube - Count()), '_');
    return s;
}

void Tube::Push(int color) {
    RequireColor(color);
    layers_.push_back(color);
}

void Tube::Pop(int n) {
    // Without the clamp, an n above the count would wrap the unsigned size below.
    const int k = std::clamp(n, 0, Count());
    layers_.resize(layers_.size() - static_cast<size_t>(k));
}

Tube Tube::Popped(int n) const {
    Tube t = *this;
    t.Pop(n);
    return t;
}

Tube Tube::Pushed(int color, int n, int capacity) const {
    Tube t = *this;
    for (int i = 0; i < n; ++i) {
        if (t.Count() < capacity) t.Push(color);
    }
    return t;
}

int PourCount(const Tube& from, const Tube& to, int capacity) noexcept {
    if (from.IsEmpty() || !to.HasRoom(capacity) || to.Room(capacity) <= 0 ||
        !from.IsSameTopColor(to)) {
        return 0;
    }
    // A top run of 3 with room for 1 moves 1 layer.
    return std::min(from.TopRun(), to.Room(capacity));
}

int Pour(Tube& from, Tube& to, int capacity) {
    const int n = PourCount(from, to, capacity);
    // Read before the layers move. An empty source gives kNoColor, but n is then 0, so Push never
    // receives it.
    const int color = from.TopColor();
    for (int i = 0; i < n; ++i) to.Push(color);
    from.Pop(n);
    return n;
}

}  // namespace Colvane::Rules
