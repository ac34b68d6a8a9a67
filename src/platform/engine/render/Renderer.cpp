// Shared and own materials of a renderer.
#include "platform/engine/render/Renderer.h"

// Assigning a shared material gives up any own copy, so the next material() call copies the new
// one before handing it out.
void Renderer::sharedMaterial(std::shared_ptr<Material> m) {
    shared_ = std::move(m);
    ownsMaterial_ = false;
}

Material& Renderer::material() {
    if (!ownsMaterial_) {
        shared_ = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *shared_;
}
