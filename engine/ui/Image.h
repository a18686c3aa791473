#pragma once
// A picture in an interface rectangle: a sprite by name, tinted, optionally filled in part
// (a progress circle is a radial fill).
#include <span>
#include <string>

#include "engine/scene/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ImageType { Simple, Filled };
// Radial: the fill sweeps around the centre from `fillOrigin` (0 bottom, 1 right, 2 top, 3 left);
// horizontal from 0 left or 1 right; vertical from 0 bottom or 1 top.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // Designer values.
    std::string sprite;  // empty: a plain rectangle in `color`
    bool preserveAspect = false;
    ImageType type = ImageType::Simple;  // scene field "imageType" ("type" names the component)
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // 0 to 1; values outside are held at the ends, and a value that is not a number counts as 0.
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // The sprite's size in pixels becomes the rectangle's size, with the anchors drawn together
    // (a missing sprite gives the library's default size and one log line).
    void SetNativeSize();
    // Where the renderer puts the sprite: the whole rectangle, or with `preserveAspect` the largest part
    // of it with the sprite's proportions, placed by the pivot.
    UiRect DrawRect() const;

    static void DescribeFields(Fields<Image>& f);

private:
    float fillAmount_ = 1.f;
};

std::span<const EnumName> ImageTypeNames();
std::span<const EnumName> FillMethodNames();

} // namespace engine
