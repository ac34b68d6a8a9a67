// Checks of a sprite's rectangle and borders against its texture.
#include "platform/engine/render/Sprite.h"

#include <stdexcept>

// Checks come first and the object is built last, so a refused call creates nothing. The short
// overload works out the whole-texture rectangle and hands over to the full one, which does the
// remaining checks.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture2D> texture, Rect rect,
                                       Vector2 pivot, float pixelsPerUnit, std::string name,
                                       SpriteBorder border) {
    if (!texture) throw std::invalid_argument("Sprite::Create: no texture");
    if (rect.xMin() < 0 || rect.yMin() < 0 || rect.xMax() > static_cast<float>(texture->width()) ||
        rect.yMax() > static_cast<float>(texture->height()))
        throw std::invalid_argument("Sprite::Create: rectangle outside texture \"" +
                                    texture->name() + "\"");
    // Written as a negated comparison so that NaN is refused too.
    if (!(pixelsPerUnit > 0.0f))
        throw std::invalid_argument("Sprite::Create: pixelsPerUnit must be above 0");
    // Opposite borders are added up: 6 and 6 do not fit a width of 10, though each would alone.
    if (border.left < 0 || border.bottom < 0 || border.right < 0 || border.top < 0 ||
        border.left + border.right > rect.width || border.bottom + border.top > rect.height)
        throw std::invalid_argument("Sprite::Create: borders do not fit the rectangle of \"" +
                                    texture->name() + "\"");
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<Sprite> s(new Sprite());
    s->border_ = border;
    // The fallback name must be read before the texture pointer is moved away on the next line.
    s->name_ = name.empty() ? texture->name() : std::move(name);
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<const Texture2D> texture, std::string name) {
    if (!texture) throw std::invalid_argument("Sprite::Create: no texture");
    Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Create(std::move(texture), whole, {0.5f, 0.5f}, 100.0f, std::move(name));
}
