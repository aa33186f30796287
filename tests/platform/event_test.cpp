/*
 * Pins down how Event behaves when listeners are added, removed or dropped, including from inside
 * a running listener. Each case follows one pattern: lambdas push a marker into a local `calls`
 * vector, Invoke runs, and the vector shows who ran and in what order. Removal, Clear and the
 * death of an owner take effect at once, even for an Invoke under way, while additions wait for
 * the next one.
 */
#include "platform/events/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(Event, RunsListenersInOrderWithArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> calls;
    e.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    e.Add([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    e.Add([&](int n, const std::string& s) { calls.push_back("c" + std::to_string(n) + s); });
    EXPECT_EQ(e.ListenerCount(), 3);

    e.Invoke(4, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a4x", "b4x", "c4x"}));
}

TEST(Event, RemoveAndClear) {
    Event<> e;
    std::vector<int> calls;
    int a = e.Add([&] { calls.push_back(1); });
    e.Add([&] { calls.push_back(2); });
    EXPECT_NE(a, 0);
    // A null callback is not registered. Add reports that with 0, an id the real listener above
    // must not get, and the count of 1 further down would be 2 if the null had been stored.
    EXPECT_EQ(e.Add(nullptr), 0);

    e.Remove(a);
    // An id that was never handed out is ignored and leaves the other listener in place.
    e.Remove(12345);
    e.Invoke();
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_EQ(e.ListenerCount(), 1);

    e.Clear();
    e.Invoke();
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_EQ(e.ListenerCount(), 0);
}

TEST(Event, RemovalDuringInvoke) {
    Event<> e;
    std::vector<int> calls;
    // The ids are declared ahead of the lambdas and captured by reference, since a listener's id
    // is known only after Add returns; each lambda reads it when it runs.
    int self = 0, later = 0;
    self = e.Add([&] {
        calls.push_back(1);
        e.Remove(self);
    });
    e.Add([&] {
        calls.push_back(2);
        e.Remove(later);
    });
    later = e.Add([&] { calls.push_back(3); });
    e.Add([&] { calls.push_back(4); });

    e.Invoke();
    // Listener 1 removes itself, yet 2 is not skipped by the shift; 2 removes 3 before its turn,
    // and 4 is still reached.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(e.ListenerCount(), 2);

    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{2, 4}));
}

TEST(Event, ClearDuringInvokeStopsTheRest) {
    Event<> e;
    std::vector<int> calls;
    e.Add([&] {
        calls.push_back(1);
        e.Clear();
    });
    e.Add([&] { calls.push_back(2); });
    e.Invoke();
    EXPECT_EQ(calls, std::vector<int>{1});
    EXPECT_EQ(e.ListenerCount(), 0);
}

TEST(Event, AddDuringInvokeWaitsForTheNextInvoke) {
    Event<> e;
    std::vector<int> calls;
    // Enough additions to make the container grow while the first listener runs.
    e.Add([&] {
        calls.push_back(1);
        for (int i = 0; i < 64; ++i) e.Add([&] { calls.push_back(9); });
    });
    e.Add([&] { calls.push_back(2); });

    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(e.ListenerCount(), 66);

    calls.clear();
    e.Invoke();
    // The second Invoke makes the first listener add 64 more, which wait in turn: 2 + 64 = 66
    // calls, not 130.
    ASSERT_EQ(calls.size(), 66u);
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[1], 2);
    EXPECT_EQ(calls[2], 9);
}

TEST(Event, InvokeFromInsideAListener) {
    Event<int> e;
    std::vector<int> calls;
    int second = 0;
    e.Add([&](int depth) {
        calls.push_back(10 + depth);
        if (depth == 0) e.Invoke(1);
    });
    second = e.Add([&](int depth) {
        calls.push_back(20 + depth);
        // Removed by the inner invocation: the outer one must not call it again.
        e.Remove(second);
    });
    e.Invoke(0);
    // The outer call pushes 10 and invokes again with depth 1, which pushes 11 and 21. The second
    // listener has then removed itself, so no 20 follows.
    EXPECT_EQ(calls, (std::vector<int>{10, 11, 21}));
    EXPECT_EQ(e.ListenerCount(), 1);
}

TEST(Event, OwnerBoundListenerIsDroppedWithItsOwner) {
    Event<> e;
    std::vector<int> calls;
    auto owner = std::make_unique<Object>();
    e.Add([&] { calls.push_back(1); }, owner.get());
    e.Add([&] { calls.push_back(2); });

    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    owner.reset();
    // The count drops as soon as the owner is destroyed, without an Invoke in between.
    EXPECT_EQ(e.ListenerCount(), 1);
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST(Event, OwnerDestroyedByAnEarlierListenerIsSkippedAtOnce) {
    Event<> e;
    std::vector<int> calls;
    auto owner = std::make_unique<Object>();
    e.Add([&] {
        calls.push_back(1);
        // The owner dies after Invoke has begun but before its listener's turn, so ownership must
        // be checked during the run, not just at its start.
        owner.reset();
    });
    e.Add([&] { calls.push_back(2); }, owner.get());
    e.Add([&] { calls.push_back(3); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace platform
