/*
 * Tests a signal whose listeners stay connected for as long as their tokens do. Connect returns a
 * token, and destroying or releasing it disconnects the listener. The tests cover changes made
 * during an emission, tokens that outlive the signal, and release in any order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Signal.h"

using engine::Signal;

TEST(SignalTest, EveryConnectedListenerHearsEachEmissionUntilItsTokenGoes) {
    Signal<int> signal;
    std::vector<int> heard;
    auto first = signal.Connect([&](int v) { heard.push_back(v); });
    {
        // This token dies with the block, so the second listener hears 1, as 10, and misses 2.
        // Releasing the first token then keeps 3 from being heard.
        auto second = signal.Connect([&](int v) { heard.push_back(v * 10); });
        signal.Emit(1);
        EXPECT_EQ(signal.ListenerCount(), 2u);
    }
    signal.Emit(2);
    first.Release();
    signal.Emit(3);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 2}));
    EXPECT_FALSE(first.Connected());
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST(SignalTest, ListenersMayChangeTheListWhileItIsEmitting) {
    Signal<> signal;
    std::vector<int> heard;
    // Declared ahead of the listeners because the first one captures them by reference and changes
    // them while it runs.
    Signal<>::Token self;
    Signal<>::Token other;
    Signal<>::Token added;
    // The first listener disconnects itself and the second, and connects a third.
    self = signal.Connect([&] {
        heard.push_back(1);
        self.Release();
        other.Release();
        added = signal.Connect([&] { heard.push_back(3); });
    });
    other = signal.Connect([&] { heard.push_back(2); });
    signal.Emit();
    // The second listener was disconnected before its turn and is skipped, while the one added
    // during the emission waits for the next.
    EXPECT_EQ(heard, (std::vector<int>{1}));
    signal.Emit();
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
}

TEST(SignalTest, ATokenMayOutliveItsSignalAndMovesItsConnection) {
    Signal<>::Token kept;
    int calls = 0;
    {
        auto signal = std::make_unique<Signal<>>();
        Signal<>::Token token = signal->Connect([&] { ++calls; });
        kept = std::move(token);
        EXPECT_FALSE(token.Connected());
        EXPECT_TRUE(kept.Connected());
        signal->Emit();
    }
    // The signal died with the block, and the token must notice that instead of reaching for it.
    EXPECT_FALSE(kept.Connected());
    kept.Release(); // nothing left to disconnect from
    EXPECT_EQ(calls, 1);
}

TEST(SignalTest, TokensLetGoInAnyOrderLeaveTheOthersInTheirOrder) {
    Signal<> signal;
    std::vector<int> heard;
    std::vector<Signal<>::Token> tokens;
    for (int i = 0; i < 8; ++i) {
        // The vector relocates its tokens as it grows, so their connections must survive that.
        tokens.push_back(signal.Connect([&heard, i] { heard.push_back(i); }));
    }
    for (int i : {5, 0, 7, 3}) {
        tokens[static_cast<std::size_t>(i)].Release();
    }
    tokens[3].Release(); // twice does nothing
    signal.Emit();
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 4, 6}));
    EXPECT_EQ(signal.ListenerCount(), 4u);
    EXPECT_TRUE(tokens[4].Connected());
    EXPECT_FALSE(tokens[5].Connected());
}
