// GameObject: creation, activation, destruction requests and the Find family.
#include "platform/engine/scene/GameObject.h"

#include <stdexcept>

#include "platform/engine/scene/Engine.h"
#include "platform/engine/scene/RectTransform.h"
#include "platform/engine/scene/SceneManager.h"

// Creates scene objects, links components to them and passes activation and destruction requests
// on to the current engine, which owns every object. A new object starts with its transform as
// component 0, is handed to the engine, and only then gets its parent and its active flag. The
// searches scan the engine's list in creation order and pass over empty slots, dying objects and
// inactive ones.
GameObject::GameObject(std::string name, bool ui) : name_(std::move(name)) {
    std::unique_ptr<Transform> t;
    if (ui)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    transform_ = t.get();
    transform_->gameObject_ = this;
    // Set by hand because the transform does not go through Register, so ComponentAdded is not
    // called for it here.
    transform_->awakened_ = true;
    components_.push_back(std::move(t));
}

// Stopping at one element keeps transform_ valid while the other components' destructors run.
GameObject::~GameObject() {
    // Components go before the Transform, newest first.
    while (components_.size() > 1) components_.pop_back();
}

// The parent is only checked here, before anything is allocated; attaching is left to the caller.
GameObject* GameObject::Make(const std::string& name, Transform* parent, bool ui) {
    Engine& e = Engine::Current();
    if (parent && parent->gameObject()->dead_)
        throw std::logic_error("GameObject::Create under an object that is being destroyed");
    return e.Adopt(std::unique_ptr<GameObject>(new GameObject(name, ui)));
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    GameObject* go = Make(name, parent, false);
    if (parent) go->transform_->AttachTo(parent, parent->childCount());
    // Written directly instead of through Engine::Activate, as the object has only its transform
    // so far.
    go->activeInHierarchy_ = parent ? parent->gameObject()->activeInHierarchy_ : true;
    return go;
}

GameObject* GameObject::CreateUI(const std::string& name, Transform* parent) {
    GameObject* go = Make(name, parent, true);
    if (parent) go->transform_->AttachTo(parent, parent->childCount());
    go->activeInHierarchy_ = parent ? parent->gameObject()->activeInHierarchy_ : true;
    return go;
}

// `c` must point to the component held by `owned`, since it is still used after the move. The
// engine is told last, when the component is already linked and listed.
void GameObject::Register(Component* c, std::unique_ptr<Component> owned, std::uint8_t tickFlags,
                          ComponentRegistrySet registries) {
    if (dead_) throw std::logic_error("AddComponent on an object that is being destroyed");
    c->gameObject_ = this;
    c->tickFlags_ = tickFlags;
    c->registries_ = registries;
    components_.push_back(std::move(owned));
    Engine::Current().ComponentAdded(c);
}

void GameObject::layer(int l) {
    if (l < 0 || l > 31) throw std::out_of_range("GameObject::layer must be in 0..31");
    layer_ = l;
}

// Under an inactive parent, SetActive(true) only records activeSelf_. A dying object also just
// records the value and runs no callbacks.
void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (dead_) return;
    Transform* p = transform_->parent();
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    Engine& e = Engine::Current();
    if (value && parentActive && !activeInHierarchy_)
        e.Activate(this);
    else if (!value && activeInHierarchy_)
        e.Deactivate(this);
}

RectTransform* GameObject::rectTransform() const {
    return transform_->isRect_ ? static_cast<RectTransform*>(transform_) : nullptr;
}

Scene GameObject::scene() const {
    // The root's handle decides for the whole tree; a child's own sceneHandle_ is not read.
    const GameObject* root = transform_->root()->gameObject();
    Engine& e = Engine::Current();
    return Scene{root->sceneHandle_, e.SceneName(root->sceneHandle_)};
}

bool GameObject::VisitHierarchyImpl(bool includeInactive, bool (*fn)(GameObject*, void*),
                                    void* ctx) const {
    // Returning true skips this subtree but lets the siblings go on; false from `fn` ends the
    // whole walk.
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(const_cast<GameObject*>(this), ctx)) return false;
    for (Transform* child : transform_->children())
        if (!child->gameObject()->VisitHierarchyImpl(includeInactive, fn, ctx)) return false;
    return true;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::Destroy(GameObject* object) {
    // Null returns before the engine is looked up, so it is harmless even when no engine exists.
    if (object) Engine::Current().QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
    if (component) Engine::Current().QueueDestroy(component);
}

void GameObject::Destroy(GameObject* object, float seconds) {
    if (object) Engine::Current().QueueDestroyAfter(object, seconds);
}

const std::vector<std::unique_ptr<GameObject>>& GameObject::All() {
    return Engine::Current().objects();
}

GameObject* GameObject::Find(const std::string& name) {
    std::string first = name, rest;
    bool path = false;
    if (auto slash = name.find('/'); slash != std::string::npos) {
        path = true;
        std::size_t begin = slash == 0 ? 1 : 0;  // "/a/b" names a root
        auto next = name.find('/', begin);
        // "/a/b/c" gives first "a" and rest "b/c". For "/a", next is npos, so substr takes
        // everything to the end and rest stays empty, which selects the root itself.
        first = name.substr(begin, next - begin);
        rest = next == std::string::npos ? "" : name.substr(next + 1);
    }
    for (const auto& go : All()) {
        if (!go || go->dead_ || !go->activeInHierarchy_ || go->name_ != first) continue;
        if (!path) return go.get();
        if (go->transform_->parent()) continue;
        if (rest.empty()) return go.get();
        Transform* t = go->transform_->Find(rest);
        // A miss goes on to the next root of the same name: with two roots "a", "a/b" is found
        // even if only the second has a "b".
        if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (const auto& go : All())
        if (go && !go->dead_ && go->activeInHierarchy_ && go->tag_ == tag) return go.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (const auto& go : All())
        if (go && !go->dead_ && go->activeInHierarchy_ && go->tag_ == tag) out.push_back(go.get());
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->transform_->root();
    // Marking the root makes scene() report the new handle for every object in the tree, even when
    // a child was passed in.
    root->gameObject()->sceneHandle_ = Engine::kDontDestroyOnLoadScene;
}
