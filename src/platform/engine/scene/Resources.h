// Resources: object templates under resource paths ("Popups/Mask"), loaded and instantiated.
//
// A template is a builder function that makes a fresh object (with its children and components)
// under the parent it is given and returns its root. It runs inside an Engine::BuildScope, so
// the fields it sets after AddComponent are in place when Awake runs, like a saved template's.
// Instantiating a template makes new state each time; a live object is cloned by re-running the
// template it was made from (changes made to it afterwards are not copied). Arbitrary objects
// that were not made from a template cannot be cloned.
#pragma once

#include <functional>
#include <memory>
#include <string>

class GameObject;
class Transform;

struct ObjectTemplateData;

// A template handle, as held in component fields ("object template" fields); empty when
// default-made or loaded from an unknown path.
class ObjectTemplate {
  public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    ObjectTemplate() = default;
    // An unregistered template, e.g. one a scene builder hands to a component.
    explicit ObjectTemplate(Builder builder, std::string name = "");

    explicit operator bool() const { return static_cast<bool>(data_); }
    const std::string& path() const;
    bool operator==(const ObjectTemplate& o) const { return data_ == o.data_; }

    // Makes a live copy under `parent` (nullptr: a root of the active scene). Throws
    // std::invalid_argument on an empty template, std::logic_error when the builder returns
    // no object.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    template <class T>
    T* Instantiate(Transform* parent = nullptr) const;

  private:
    friend class Resources;
    friend GameObject* Instantiate(GameObject* original, Transform* parent);
    explicit ObjectTemplate(std::shared_ptr<const ObjectTemplateData> d) : data_(std::move(d)) {}
    std::shared_ptr<const ObjectTemplateData> data_;
};

class Resources {
  public:
    // Process-wide; registering a path again replaces its template.
    static void Register(const std::string& path, ObjectTemplate::Builder builder);
    static bool Has(const std::string& path);
    // The template at `path`, or an empty one when nothing is registered there.
    static ObjectTemplate Load(const std::string& path);
    // The template a live object (or its root) was made from; empty when none.
    static ObjectTemplate TemplateOf(const GameObject* object);
};

// Unity's Instantiate spellings.
GameObject* Instantiate(const ObjectTemplate& original, Transform* parent = nullptr);
// Clones an object made from a template (see above), keeping its local placement and active
// flag; throws std::logic_error for an object that was not made from one.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

#include "platform/engine/scene/GameObject.h"

template <class T>
T* ObjectTemplate::Instantiate(Transform* parent) const {
    GameObject* go = Instantiate(parent);
    return go->GetComponent<T>();
}
