// LayerMask: a set of the 32 object layers as bits (1 << layer), and the project's table of layer
// names that GetMask and NameToLayer read.
#pragma once

#include <initializer_list>
#include <string>

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}    // NOLINT: masks and ints mix freely
    constexpr operator int() const { return value; }  // NOLINT

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(value) >> layer) & 1u) != 0;
    }

    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> layerNames);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string(names)...});
    }
    // The layer of a name, or -1 when no layer has it.
    static int NameToLayer(const std::string& layerName);
    // The name of a layer, or "" when it has none (or is outside 0..31).
    static std::string LayerToName(int layer);
    // Names a layer (the project's layer settings). The built-in layers 0 "Default",
    // 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" cannot be renamed; naming one
    // of them, a layer outside 0..31, an empty name, or a name another layer has throws
    // std::invalid_argument.
    static void SetLayerName(int layer, const std::string& layerName);
    // Forgets every registered name, keeping the built-in ones (for tests).
    static void ResetLayerNames();
};
