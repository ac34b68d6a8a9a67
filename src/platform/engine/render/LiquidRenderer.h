// LiquidRenderer: liquid in a glass, as layers of colour stacked from the bottom, each with an
// amount (a fraction of the glass's height) and a murkiness, under a band of foam.
//
// Layers are edited freely (layer(i).amount = ...) and reach the picture only through
// ApplyLayers(), which fixes what is drawn: the visible layers with their bottom and top as
// fractions of the glass's height (the stack is cut off at the brim). The foam thickness
// takes effect at once.
//
// The surface stays level when the glass tilts: the backend cuts the liquid's column (a
// rectangle of `size` local units centred on the object) with lines at right angles to
// LocalSurfaceNormal(), through the column's centre line at each layer's top. For a
// rectangle this keeps each layer's area whatever the tilt, as long as the surface crosses both
// walls.
#pragma once

#include <vector>

#include "platform/engine/render/Renderer.h"

struct LiquidLayer {
    Color color = Color::white();
    float amount = 0.0f;
    float murkiness = 0.0f;
    // The colour's symbol (LiquidSymbols), drawn only while the renderer shows symbols; -1 none.
    int symbol = -1;
};

class LiquidRenderer : public Renderer {
  public:
    static constexpr int kDefaultLayerCount = 4;

    // A layer as drawn, with its bottom and top as fractions of the glass's height.
    struct DrawnLayer {
        Color color;
        float murkiness = 0.0f;
        float bottom = 0.0f;
        float top = 0.0f;
        int symbol = -1;  // drawn only while showSymbols()
    };

    LiquidRenderer();

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // Keeps the first layers; new ones are empty. Throws std::invalid_argument below 0.
    void layerCount(int count);
    // Throw std::out_of_range for an index outside 0 .. layerCount() - 1.
    LiquidLayer& layer(int index);
    const LiquidLayer& layer(int index) const;

    float foamThickness() const { return foamThickness_; }
    void foamThickness(float t);  // below 0 reads as 0

    // The liquid column in local units (width, height), centred on the object.
    Vector2 size() const { return size_; }
    void size(Vector2 s) { size_ = s; }

    // Whether each layer carries its symbol in the picture (a player's choice, for telling
    // colours apart without their hue). Takes effect at once.
    bool showSymbols() const { return showSymbols_; }
    void showSymbols(bool on) { showSymbols_ = on; }

    // Makes the layers as they stand now the ones drawn.
    void ApplyLayers();

    // ---- what is drawn ----
    // Layers holding liquid, bottom first.
    const std::vector<DrawnLayer>& drawnLayers() const { return drawn_; }
    // Height of the liquid's surface as a fraction of the glass (0 empty, 1 full).
    float level() const { return level_; }
    // Foam is shown on top of the liquid only while there is liquid.
    float drawnFoamThickness() const { return level_ > 0.0f ? foamThickness_ : 0.0f; }
    // The world's up direction seen in this object's local space: the normal of the level
    // surface. (0, 1, 0) for an upright glass.
    Vector3 LocalSurfaceNormal() const;
    // Signed angle in degrees from the glass's local up to the level surface's normal, in the
    // glass's own plane (positive counter-clockwise): 0 upright, 30 when the glass is tilted 30
    // degrees clockwise.
    float SurfaceAngle() const;

  private:
    std::vector<LiquidLayer> layers_;
    std::vector<DrawnLayer> drawn_;
    float level_ = 0.0f;
    float foamThickness_ = 0.0f;
    bool showSymbols_ = false;
    Vector2 size_{1.0f, 1.0f};
};
