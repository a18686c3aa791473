#pragma once
// An interface element's rectangle, laid out in its parent's rectangle up to the canvas.
//
// The anchors are fractions of the parent's rectangle (equal anchors: a fixed-size element at a point;
// apart: the element stretches with its parent by `sizeDelta` more). The pivot is the fraction of the
// element that sits at `anchoredPosition` from the anchors' reference point. All in canvas units, y up.
//
// The owning object's transform: its local scale (x, y) scales the element and its children about the
// pivot, so scale tweens pulse interface elements too; its local position is not used (the anchored
// position is the element's position). The renderer turns an element by its local rotation about z;
// hit testing keeps to the unturned rectangle.
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

namespace engine {

class Canvas;

struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 max{0.f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Half-open, so an empty rectangle holds nothing and neighbours do not share an edge.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

// Where an element is: screen = origin + scale * local, for points of its local rectangle (pivot at 0).
struct UiPlacement {
    const Canvas* canvas = nullptr;
    glm::vec2 origin{0.f};
    glm::vec2 scale{1.f};
    UiRect local;

    UiRect ScreenRect() const;
};

// The placement of any object under a canvas, or nothing when no canvas is above it. An object under
// the canvas without a rectangle of its own takes its parent's.
std::optional<UiPlacement> PlaceOnScreen(const GameObject& object, glm::vec2 screenSize);
std::optional<UiRect> ScreenRectOf(const GameObject& object, glm::vec2 screenSize);
// The canvas an object is drawn on: the outermost canvas above it (or on it).
const Canvas* RootCanvasOf(const GameObject& object);

class RectTransform : public Component {
public:
    // Designer values.
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.f};
    glm::vec2 anchoredPosition{0.f};

    // The rectangle in its own canvas units, relative to the pivot.
    UiRect Rect() const;
    // On the screen, in pixels; an element under no canvas gives an empty rectangle at the origin.
    UiRect ScreenRect() const;
    glm::vec2 ScreenCenter() const { return ScreenRect().Center(); }
    // Moves the element so that its pivot is at a screen point (an indicator following a person).
    void SetScreenPosition(glm::vec2 screenPoint);

    static void DescribeFields(Fields<RectTransform>& f);

private:
    glm::vec2 ScreenSize() const;
};

} // namespace engine
