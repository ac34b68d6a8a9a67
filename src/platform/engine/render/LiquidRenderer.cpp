// Stacking of the liquid's layers and the level surface of a tilted glass.
#include "platform/engine/render/LiquidRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/engine/scene/Transform.h"

LiquidRenderer::LiquidRenderer() : layers_(kDefaultLayerCount) {}

void LiquidRenderer::layerCount(int count) {
    if (count < 0)
        throw std::invalid_argument("LiquidRenderer: layer count " + std::to_string(count));
    layers_.resize(static_cast<std::size_t>(count));
}

LiquidLayer& LiquidRenderer::layer(int index) {
    return const_cast<LiquidLayer&>(std::as_const(*this).layer(index));
}

const LiquidLayer& LiquidRenderer::layer(int index) const {
    if (index < 0 || index >= layerCount())
        throw std::out_of_range("LiquidRenderer: layer " + std::to_string(index) + " of " +
                                std::to_string(layerCount()));
    return layers_[static_cast<std::size_t>(index)];
}

void LiquidRenderer::foamThickness(float t) {
    foamThickness_ = std::max(0.0f, t);
}

void LiquidRenderer::ApplyLayers() {
    drawn_.clear();
    float height = 0.0f;
    for (const LiquidLayer& l : layers_) {
        float amount = Mathf::Clamp01(l.amount);
        if (amount <= 0.0f || height >= 1.0f) continue;
        float top = std::min(1.0f, height + amount);
        drawn_.push_back({l.color, Mathf::Clamp01(l.murkiness), height, top, l.symbol});
        height = top;
    }
    level_ = height;
}

Vector3 LiquidRenderer::LocalSurfaceNormal() const {
    return transform()->InverseTransformDirection(Vector3::up()).normalized();
}

float LiquidRenderer::SurfaceAngle() const {
    Vector3 n = LocalSurfaceNormal();
    return std::atan2(-n.x, n.y) * Mathf::Rad2Deg;
}
