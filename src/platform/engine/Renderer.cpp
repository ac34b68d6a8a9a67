// Shared and own materials of a renderer, and the per-engine list of live renderers that the
// draw list reads.
#include "platform/engine/Renderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace {
// Switches a renderer between a shared material and its own copy, and keeps a list of renderers
// per engine: Awake adds to it, and All drops dead references before handing out raw pointers.
struct RendererList : Engine::Subsystem {
    std::vector<Ref<Renderer>> renderers;
};
}  // namespace

void Renderer::sharedMaterial(std::shared_ptr<Material> m) {
    shared_ = std::move(m);
    ownsMaterial_ = false;
}

Material& Renderer::material() {
    // The first call copies the shared material; later calls return that same copy until
    // sharedMaterial assigns another, so edits go to this renderer's own object.
    if (!ownsMaterial_) {
        shared_ = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *shared_;
}

void Renderer::Awake() {
    Engine::Current().GetSubsystem<RendererList>().renderers.emplace_back(this);
}

std::vector<Renderer*> Renderer::All() {
    Engine* e = Engine::TryCurrent();
    if (!e) return {};
    auto& list = e->GetSubsystem<RendererList>().renderers;
    std::erase_if(list, [](const Ref<Renderer>& r) { return !r; });
    std::vector<Renderer*> out;
    out.reserve(list.size());
    for (const auto& r : list) out.push_back(r.Get());
    return out;
}
