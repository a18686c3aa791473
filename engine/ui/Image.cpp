/*
 * Names an image's scene fields, holds its fill amount in range and works out the area its sprite
 * covers. SetNativeSize and DrawRect both take the sprite's pixel size from the host's sprite
 * library, the first to resize the element, the second to fit the sprite inside it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"

namespace engine {

// The numbers must follow the order of the enumerators in ImageType.
std::span<const EnumName> ImageTypeNames() {
    static constexpr std::array<EnumName, 2> kNames{{{"Simple", 0}, {"Filled", 1}}};
    return kNames;
}

std::span<const EnumName> FillMethodNames() {
    static constexpr std::array<EnumName, 3> kNames{{{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}}};
    return kNames;
}

// NaN is tested first because clamp would hand it back unchanged.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f); }

void Image::SetNativeSize() {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    const glm::ivec2 size = host().sprites.PixelSizeOr(sprite);
    // Once the anchors coincide, the size is sizeDelta alone; apart, they would add a share of the
    // parent's size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = glm::vec2(size);
}

UiRect Image::DrawRect() const {
    const auto* rt = gameObject()->GetComponent<RectTransform>();
    const glm::vec2 screen{static_cast<float>(input().ScreenWidth()), static_cast<float>(input().ScreenHeight())};
    const UiRect rect = ScreenRectOf(*gameObject(), screen).value_or(UiRect{});
    if (!preserveAspect || sprite.empty()) return rect;
    const auto pixels = host().sprites.PixelSize(sprite);
    const glm::vec2 size = rect.Size();
    if (!pixels || size.x <= 0.f || size.y <= 0.f) return rect;
    const float spriteAspect = static_cast<float>(pixels->x) / static_cast<float>(pixels->y);
    glm::vec2 fitted = size;
    // A square sprite in a 200 by 100 rectangle has 2 > 1, so it is fitted to 100 by 100; pivot x
    // 0.5 then moves its left edge in by 50.
    if (size.x / size.y > spriteAspect) fitted.x = size.y * spriteAspect;
    else fitted.y = size.x / spriteAspect;
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 min = rect.min + (size - fitted) * pivot;
    return {min, min + fitted};
}

void Image::DescribeFields(Fields<Image>& f) {
    f.Add("sprite", &Image::sprite)
        .Color("color", &Image::color)
        .Add("raycastTarget", &Image::raycastTarget)
        .Add("preserveAspect", &Image::preserveAspect)
        .Enum("imageType", &Image::type, ImageTypeNames())
        .Enum("fillMethod", &Image::fillMethod, FillMethodNames())
        .Add("fillOrigin", &Image::fillOrigin)
        .Add("fillClockwise", &Image::fillClockwise)
        .Custom("fillAmount", [](Image& self, const SceneJson& v, FieldContext&) {
            const float amount = ReadFloat(v);
            // Written as a negation so that NaN is refused too. Scene data out of range is an
            // error, whereas SetFillAmount clamps.
            if (!(amount >= 0.f && amount <= 1.f)) throw std::runtime_error("expected a number from 0 to 1");
            self.SetFillAmount(amount);
        });
}

} // namespace engine
