// Material: named shader values (colours and floats) that a renderer draws with. Shared
// between renderers unless a renderer asks for its own copy (Renderer::material).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/base/Math.h"

class Material {
  public:
    explicit Material(std::string name = "Material") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void name(std::string n) { name_ = std::move(n); }

    // The main colour, the property "_Color".
    Color color() const { return GetColor("_Color"); }
    void color(Color c) { SetColor("_Color", c); }

    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    // 0 for a property never set, as a shader default would read.
    float GetFloat(const std::string& property) const;
    void SetColor(const std::string& property, Color value) { colors_[property] = value; }
    // White for a property never set.
    Color GetColor(const std::string& property) const;
    bool HasProperty(const std::string& property) const {
        return floats_.contains(property) || colors_.contains(property);
    }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }

  private:
    std::string name_;
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};
