// A row of entries follows its sibling order and skips the inactive ones.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

// The row is 600 wide with its left edge at screen x 240; the children differ in size and pivot.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"id": 2, "name": "Row", "components": [{"type": "RectTransform", "sizeDelta": [600, 200]},
                                            {"type": "HorizontalLayoutGroup", "spacing": 20, "paddingLeft": 10}],
     "children": [
      {"id": 3, "name": "A", "components": [{"type": "RectTransform", "sizeDelta": [100, 100], "anchorMin": [1, 1], "anchorMax": [1, 1]}]},
      {"id": 4, "name": "B", "components": [{"type": "RectTransform", "sizeDelta": [200, 50], "pivot": [0, 1]}]},
      {"id": 5, "name": "C", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}]}]}]}
]})";

// Checks where a row puts its children, first against positions worked out by hand, then against
// the group's own Arrange(). Placement happens during a frame, so the tests change the scene, run
// one frame and only then read rectangles.
class HorizontalLayoutGroupTest : public test::UiFixture {
protected:
    engine::UiRect Rect(const char* name) const {
        return host->scene.Find(std::string("UI/Row/") + name)->GetComponent<engine::RectTransform>()->ScreenRect();
    }
};

// With the row's left edge at 240 and a padding of 10, A starts at 250. A is 100 wide and the
// spacing is 20, so B starts at 370; B is 200 wide, so C starts at 590. Vertically the row's
// centre is 960, which puts A's bottom at 910 and the 50-high children's at 935. The anchors and
// pivots given in the scene must not shift these results.
TEST_F(HorizontalLayoutGroupTest, ChildrenSitSideBySideInSiblingOrderCentredOnTheRow) {
    Load(kScene);
    Frames(1);
    EXPECT_EQ(Rect("A").min, glm::vec2(250, 910));
    EXPECT_EQ(Rect("B").min, glm::vec2(370, 935));
    EXPECT_EQ(Rect("C").min, glm::vec2(590, 935));

    // Without B and with A last, C takes 250..300 and A follows after the spacing at 320. The
    // inactive child leaves no gap.
    host->scene.Find("UI/Row/B")->SetActive(false);
    host->scene.Find("UI/Row/A")->SetAsLastSibling();
    Frames(1);
    EXPECT_EQ(Rect("C").min, glm::vec2(250, 935));
    EXPECT_EQ(Rect("A").min, glm::vec2(320, 910));
}

// The row is only placed again when something changed: after any change, a frame must leave every child
// where a full pass puts it.
TEST_F(HorizontalLayoutGroupTest, AFrameAfterAnyChangeLeavesTheRowAsAFullPassPlacesIt) {
    Load(kScene);
    auto* row = host->scene.Find("UI/Row");
    auto* group = row->GetComponent<engine::HorizontalLayoutGroup>();
    // Looks the child up by path on each call, inactive ones included. It can't be used for C once
    // that child has left the row.
    auto rt = [this](const char* name) {
        return host->scene.Find(std::string("UI/Row/") + name)->GetComponent<engine::RectTransform>();
    };
    // Set by one change and used by the next, so those two entries must stay in this order.
    engine::GameObject* bare = nullptr;
    // The changes add up: nothing is undone between entries, and each one starts from the row the
    // previous ones left.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"a size", [&] { rt("B")->sizeDelta.x = 120; }},
        {"a pivot", [&] { rt("A")->pivot = {0.25f, 0.75f}; }},
        {"a position moved by hand", [&] { rt("C")->anchoredPosition += glm::vec2(3, -4); }},
        {"an anchor", [&] { rt("B")->anchorMin = {1, 1}; }},
        {"the other anchor", [&] { rt("B")->anchorMax = {0.5f, 0.5f}; }},
        {"a child switched off", [&] { rt("A")->gameObject()->SetActive(false); }},
        {"a switched-off child moved", [&] { rt("A")->sizeDelta = {10, 10}; }},
        {"a child switched on", [&] { rt("A")->gameObject()->SetActive(true); }},
        {"the order", [&] { rt("A")->gameObject()->SetAsLastSibling(); }},
        {"a child without a rectangle", [&] { bare = host->scene.CreateObject("D", row); }},
        {"its rectangle added", [&] { bare->AddComponent<engine::RectTransform>()->sizeDelta = {30, 30}; }},
        {"a child moved away", [&] { rt("C")->gameObject()->SetParent(nullptr); }},
        {"the spacing", [&] { group->spacing = 7; }},
        {"the padding", [&] { group->paddingLeft = -3; }},
    };
    Frames(1);
    for (const auto& [what, change] : changes) {
        change();
        Frames(1);
        struct Placed {
            glm::vec2 anchoredPosition, anchorMin, anchorMax;
        };
        // Records what the frame alone produced, before Arrange() below overwrites it.
        std::vector<Placed> after;
        for (auto* child : row->Children())
            if (auto* r = child->GetComponent<engine::RectTransform>())
                after.push_back({r->anchoredPosition, r->anchorMin, r->anchorMax});
        group->Arrange();
        // Both loops skip children without a RectTransform, so k pairs each rectangle with its own
        // record.
        std::size_t k = 0;
        for (auto* child : row->Children())
            if (auto* r = child->GetComponent<engine::RectTransform>()) {
                const auto& was = after[k++];
                EXPECT_EQ(r->anchoredPosition, was.anchoredPosition) << what << ", " << child->Name();
                EXPECT_EQ(r->anchorMin, was.anchorMin) << what << ", " << child->Name();
                EXPECT_EQ(r->anchorMax, was.anchorMax) << what << ", " << child->Name();
            }
    }
}

} // namespace
