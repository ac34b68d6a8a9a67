// Renderer: the base of components that draw in the world. Its sorting layer, then its sorting
// order decide which of two overlapping renderers is drawn on top (the higher one); the backend
// reads the rest from the renderer's own kind. Live renderers are listed per engine, so the
// draw list needs no search of the scene.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/render/Material.h"
#include "platform/engine/scene/Component.h"

class Renderer : public Component {
  public:
    // Every enabled sprite, mesh and liquid renderer, for the backend's draw list.
    using Registries = ComponentRegistries<Renderer>;

    // Layers draw in rising id order (0 is "Default"); inside a layer, by sortingOrder.
    int sortingLayerID() const { return sortingLayerID_; }
    void sortingLayerID(int id) { sortingLayerID_ = id; }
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
    int sortingLayerID_ = 0;
    int sortingOrder_ = 0;
    std::shared_ptr<Material> shared_;
    bool ownsMaterial_ = false;
};
