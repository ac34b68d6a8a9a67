// The layer-name table: the built-in names plus those the game registers at start-up.
#include "platform/engine/physics/LayerMask.h"

#include <array>
#include <stdexcept>

namespace {

// Keeps one table of 32 layer names, indexed by layer number, in which an empty string marks an
// unnamed layer. Lookups scan or index that table, and GetMask goes through NameToLayer for each
// name. The built-in set is made afresh on each call, so it serves both as the table's starting
// content and as the reference SetLayerName checks against.
std::array<std::string, 32> BuiltInNames() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = BuiltInNames();
    return names;
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string> layerNames) {
    int mask = 0;
    for (const std::string& n : layerNames) {
        int layer = NameToLayer(n);
        // "Water" and "UI" give 16 | 32 = 48. The unsigned 1 keeps the shift to bit 31 well
        // defined.
        if (layer >= 0) mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

int LayerMask::NameToLayer(const std::string& layerName) {
    // Unnamed layers hold "", so an empty name would otherwise match the first of them.
    if (layerName.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < 32; ++i) {
        if (names[i] == layerName) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return Names()[layer];
}

void LayerMask::SetLayerName(int layer, const std::string& layerName) {
    // Checked against the built-in names, not the live table, so a layer the game has named can be
    // named again.
    if (layer < 0 || layer >= 32 || !BuiltInNames()[layer].empty()) {
        throw std::invalid_argument("LayerMask::SetLayerName: layer " + std::to_string(layer) +
                                    " is built in or outside 0..31");
    }
    if (layerName.empty()) throw std::invalid_argument("LayerMask::SetLayerName: empty name");
    int existing = NameToLayer(layerName);
    if (existing >= 0 && existing != layer) {
        throw std::invalid_argument("LayerMask::SetLayerName: \"" + layerName +
                                    "\" already names layer " + std::to_string(existing));
    }
    Names()[layer] = layerName;
}

void LayerMask::ResetLayerNames() {
    Names() = BuiltInNames();
}
