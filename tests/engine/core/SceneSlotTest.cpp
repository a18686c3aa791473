// What a scene claims goes when the scene ends, and only that scene's claims.
#include <gtest/gtest.h>

#include "engine/core/SceneSlot.h"
#include "support/HostFixture.h"

namespace {

struct Thing {};
engine::SceneSlot<Thing> gSlot;
engine::SceneEvent gEvent;

class SceneSlots : public test::HostFixture {};

TEST_F(SceneSlots, TheSceneLetsGoOfItsClaimsAndOnlyOfThoseAsItEnds) {
    Thing first, second;
    gSlot.Claim(&first, host->scene);
    gEvent.BindTo(host->scene);
    int raised = 0;
    gEvent.Subscribe([&raised] { ++raised; });
    EXPECT_EQ(gSlot.get(), &first);
    MakeHost();
    EXPECT_EQ(gSlot.get(), nullptr);
    gEvent.Raise();
    EXPECT_EQ(raised, 0);

    // A claim taken over by a newer scene stays when the older one ends.
    auto older = std::move(host);
    MakeHost();
    gSlot.Claim(&first, older->scene);
    gSlot.Claim(&second, host->scene);
    older.reset();
    EXPECT_EQ(gSlot.get(), &second);
    gSlot.Release(&first);
    EXPECT_EQ(gSlot.get(), &second) << "only the holder lets go early";
    gSlot.Release(&second);
    EXPECT_EQ(gSlot.get(), nullptr);
}

} // namespace
