// Renderer: the base of components that draw in the world. Its sorting order decides which of
// two overlapping renderers is drawn on top (the higher one); the backend reads the rest from
// the renderer's own kind.
#pragma once

#include <memory>

#include "platform/engine/render/Material.h"
#include "platform/engine/scene/Component.h"

class Renderer : public Component {
  public:
    // Every enabled sprite, mesh and liquid renderer, for the backend's draw list.
    using Registries = ComponentRegistries<Renderer>;

    int sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int order) { sortingOrder_ = order; }

    // The material shared with other renderers, or nullptr.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    void sharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: the first call copies the shared one (or makes a new one),
    // so changing it changes no other renderer.
    Material& material();
    void material(std::shared_ptr<Material> m) { sharedMaterial(std::move(m)); }
    // What is drawn with: the own copy once made, else the shared material (may be nullptr).
    const Material* drawMaterial() const { return shared_.get(); }

    // Drawn at all: enabled on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }

  private:
    int sortingOrder_ = 0;
    std::shared_ptr<Material> shared_;
    bool ownsMaterial_ = false;
};
