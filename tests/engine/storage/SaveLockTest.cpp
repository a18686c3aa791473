/*
 * Checks that a save can be held by one taker at a time, even inside a single process, and that a
 * refused taker learns the process id of the holder. Each test passes the same result and message
 * string to successive Acquire calls, so an expectation speaks of the latest call before it.
 */
#include "engine/storage/SaveLock.h"

#include "ScratchDir.h"

#include <unistd.h>

#include <optional>

#include <gtest/gtest.h>

using engine::SaveLock;
using storage_test::ScratchDir;

namespace {

TEST(SaveLock, IsHeldByOneAtATimeAndNamesItsHolder) {
    ScratchDir dir;
    // No folder named deep exists yet, so getting Held also shows that missing parent folders are
    // made.
    const std::string save = dir.File("deep/save.db");
    SaveLock::Result result{};
    std::string why;
    // Kept in an optional so that reset can release the lock halfway through the test.
    std::optional<SaveLock> first(SaveLock::Acquire(save, result, why));
    ASSERT_EQ(result, SaveLock::Result::Held) << why;
    EXPECT_TRUE(first->Held());

    SaveLock second = SaveLock::Acquire(save, result, why);
    EXPECT_EQ(result, SaveLock::Result::InUse);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(why, "process " + std::to_string(getpid()));
    // Another save in the same folder is another lock.
    SaveLock other = SaveLock::Acquire(dir.File("deep/other.db"), result, why);
    EXPECT_EQ(result, SaveLock::Result::Held);

    first.reset();
    SaveLock third = SaveLock::Acquire(save, result, why);
    EXPECT_EQ(result, SaveLock::Result::Held);
}

// The holder's id is written over the last one: what a longer id left behind must go, or the next copy
// could not tell who holds the save.
TEST(SaveLock, NamesItsHolderWhateverTheLastHolderLeft) {
    ScratchDir dir;
    const std::string save = dir.File("save.db");
    // An empty file, an id longer than a real one, and a short one.
    for (const char* left : {"", "123456789012\n", "1\n"}) {
        SCOPED_TRACE(left);
        storage_test::WriteBytes(save + ".lock", left);
        SaveLock::Result result{};
        std::string why;
        SaveLock held = SaveLock::Acquire(save, result, why);
        ASSERT_EQ(result, SaveLock::Result::Held) << why;
        // Refused because held is still alive; only the message matters here.
        SaveLock::Acquire(save, result, why);
        EXPECT_EQ(why, "process " + std::to_string(getpid()));
    }
}

TEST(SaveLock, WithoutAnyFileToLockTheRunGoesOn) {
    ScratchDir dir;
    // A plain file stands where the parent folder would go, so the lock file cannot be created.
    storage_test::WriteBytes(dir.File("blocker"), "a file where a folder should be");
    SaveLock::Result result{};
    std::string why;
    SaveLock lock = SaveLock::Acquire(dir.File("blocker/save.db"), result, why);
    EXPECT_EQ(result, SaveLock::Result::Unavailable);
    EXPECT_NE(why.find("blocker/save.db.lock"), std::string::npos) << why;
}

} // namespace
