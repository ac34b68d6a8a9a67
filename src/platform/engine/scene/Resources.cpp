// Resources: the process-wide template registry and instantiation.
#include "platform/engine/scene/Resources.h"

#include <stdexcept>
#include <unordered_map>

#include "platform/engine/scene/Engine.h"

// Keeps two process-wide maps: resource paths to immutable template data, and instance ids of
// built roots to the template that made them. Instantiating runs the builder and records its root;
// cloning a live object looks that record up, runs the same builder again and copies a few values
// across. Template data is shared, so it lives as long as a map entry or handle holds it.
struct ObjectTemplateData {
    std::string path;
    ObjectTemplate::Builder builder;
};

namespace {
std::unordered_map<std::string, std::shared_ptr<const ObjectTemplateData>>& Registry() {
    static std::unordered_map<std::string, std::shared_ptr<const ObjectTemplateData>> r;
    return r;
}
// Which template made which root; keyed by object id, cleared lazily when objects are gone.
std::unordered_map<int, std::pair<Ref<GameObject>, std::shared_ptr<const ObjectTemplateData>>>&
Origins() {
    static std::unordered_map<int,
                              std::pair<Ref<GameObject>, std::shared_ptr<const ObjectTemplateData>>>
        o;
    return o;
}
void ForgetDeadOrigins() {
    auto& o = Origins();
    // Small maps skip the scan and may keep stale entries, which is why TemplateOf tests the Ref
    // itself.
    if (o.size() < 256) return;
    std::erase_if(o, [](const auto& kv) { return !kv.second.first; });
}
}  // namespace

ObjectTemplate::ObjectTemplate(Builder builder, std::string name) {
    if (!builder) throw std::invalid_argument("ObjectTemplate: empty builder");
    data_ = std::make_shared<const ObjectTemplateData>(
        ObjectTemplateData{std::move(name), std::move(builder)});
}

const std::string& ObjectTemplate::path() const {
    // The function returns a reference, so the empty case needs a string that outlives the call.
    static const std::string none;
    return data_ ? data_->path : none;
}

GameObject* ObjectTemplate::Instantiate(Transform* parent) const {
    if (!data_) throw std::invalid_argument("Instantiate: empty template (unknown resource path?)");
    Engine& engine = Engine::Current();
    GameObject* root = nullptr;
    {
        // Parenting and the origin record are done before this scope closes, so both are in place
        // when the deferred Awake calls run.
        Engine::BuildScope scope(engine);
        root = data_->builder(parent);
        if (!root) throw std::logic_error("template \"" + data_->path + "\" made no object");
        // A builder may ignore the parent it was given; its root is then attached here. With a
        // null parent, the root stays where the builder put it.
        if (parent && root->transform()->parent() != parent)
            root->transform()->SetParent(parent, false);
        ForgetDeadOrigins();
        Origins()[root->GetInstanceID()] = {Ref<GameObject>(root), data_};
    }
    return root;
}

void Resources::Register(const std::string& path, ObjectTemplate::Builder builder) {
    if (!builder) throw std::invalid_argument("Resources::Register: empty builder for " + path);
    // Swaps the map's pointer and leaves the old data untouched, so handles loaded earlier and
    // objects already built keep the previous builder.
    Registry()[path] =
        std::make_shared<const ObjectTemplateData>(ObjectTemplateData{path, std::move(builder)});
}

bool Resources::Has(const std::string& path) {
    return Registry().count(path) != 0;
}

ObjectTemplate Resources::Load(const std::string& path) {
    auto it = Registry().find(path);
    // The handle shares the registry's data, so two loads of one path compare equal unless the
    // path was registered again in between.
    return it == Registry().end() ? ObjectTemplate() : ObjectTemplate(it->second);
}

ObjectTemplate Resources::TemplateOf(const GameObject* object) {
    if (!object) return {};
    auto it = Origins().find(object->GetInstanceID());
    if (it == Origins().end() || !it->second.first) return {};
    return ObjectTemplate(it->second.second);
}

GameObject* Instantiate(const ObjectTemplate& original, Transform* parent) {
    return original.Instantiate(parent);
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original) throw std::invalid_argument("Instantiate: null original");
    ObjectTemplate t = Resources::TemplateOf(original);
    if (!t)
        throw std::logic_error("Instantiate: \"" + original->name() +
                               "\" was not made from a template, so it cannot be cloned");
    GameObject* copy = t.Instantiate(parent);
    Transform* from = original->transform();
    Transform* to = copy->transform();
    // Overwrites the placement set by the builder. The values are local: an original at x = 2
    // under its parent gives a copy at x = 2 under the new one.
    to->localPosition(from->localPosition());
    to->localRotation(from->localRotation());
    to->localScale(from->localScale());
    copy->name(original->name());
    // Applied after the template's build scope has closed, so cloning an inactive object can
    // enable the copy first and disable it here.
    copy->SetActive(original->activeSelf());
    return copy;
}
