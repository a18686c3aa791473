// A row of entries follows its sibling order and skips the inactive ones.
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

class HorizontalLayoutGroupTest : public test::UiFixture {
protected:
    engine::UiRect Rect(const char* name) const {
        return host->scene.Find(std::string("UI/Row/") + name)->GetComponent<engine::RectTransform>()->ScreenRect();
    }
};

TEST_F(HorizontalLayoutGroupTest, ChildrenSitSideBySideInSiblingOrderCentredOnTheRow) {
    Load(kScene);
    Frames(1);
    EXPECT_EQ(Rect("A").min, glm::vec2(250, 910));
    EXPECT_EQ(Rect("B").min, glm::vec2(370, 935));
    EXPECT_EQ(Rect("C").min, glm::vec2(590, 935));

    host->scene.Find("UI/Row/B")->SetActive(false);
    host->scene.Find("UI/Row/A")->SetAsLastSibling();
    Frames(1);
    EXPECT_EQ(Rect("C").min, glm::vec2(250, 935));
    EXPECT_EQ(Rect("A").min, glm::vec2(320, 910));
}

} // namespace
