/*
 * Checks Corvid::Delegate, a callable value that holds a free function or a member function
 * together with its receiver. Counter and the free functions serve as targets, whose effects show
 * in total and freeCalls. The tests compare delegates, call them, call an empty one and read their
 * text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/events/Delegate.h"

namespace {

using Callback = Corvid::Delegate<void(int)>;

struct Counter {
    int total = 0;
    void Add(int n) { total += n; }
    void Subtract(int n) { total -= n; }
    int Peek(int) const { return total; }
};

int freeCalls = 0;
void FreeA(int n) { freeCalls += n; }
void FreeB(int) {}

TEST(CorvidDelegate, EqualExactlyWhenSameFunctionOnSameReceiver)
{
    // Both start with equal contents, so a pair bound to a and b shows that the receiver's
    // identity counts and not its value.
    Counter a, b;
    struct Case {
        const char* name;
        Callback left, right;
        bool equal;
    } cases[] = {
        {"same member, same receiver", Callback::Bind<&Counter::Add>(&a), Callback::Bind<&Counter::Add>(&a), true},
        {"same member, other receiver", Callback::Bind<&Counter::Add>(&a), Callback::Bind<&Counter::Add>(&b), false},
        {"other member, same receiver", Callback::Bind<&Counter::Add>(&a), Callback::Bind<&Counter::Subtract>(&a),
         false},
        {"same free function", Callback(&FreeA), Callback(&FreeA), true},
        {"other free function", Callback(&FreeA), Callback(&FreeB), false},
        {"free function and member", Callback(&FreeA), Callback::Bind<&Counter::Add>(&a), false},
        {"both empty", Callback(), Callback(nullptr), true},
        {"empty and bound", Callback(), Callback::Bind<&Counter::Add>(&a), false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.left == c.right, c.equal) << c.name;
}

TEST(CorvidDelegate, CallsItsTargetAndReportsTheReceiver)
{
    Counter a;
    auto add = Callback::Bind<&Counter::Add>(&a);
    add(3);
    add(4);
    EXPECT_EQ(a.total, 7);
    EXPECT_EQ(add.Receiver(), &a);

    freeCalls = 0;
    Callback free(&FreeA);
    free(2);
    EXPECT_EQ(freeCalls, 2);
    EXPECT_EQ(free.Receiver(), nullptr);

    // A const member can be bound through a pointer to const. The call returns the 7 left by
    // add(3) and add(4) and ignores its argument.
    const Counter& view = a;
    EXPECT_EQ((Corvid::Delegate<int(int)>::Bind<&Counter::Peek>(&view))(0), 7);
}

TEST(CorvidDelegate, EmptyThrowsWhenCalled)
{
    Callback empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(1), std::bad_function_call);
}

TEST(CorvidDelegate, TextNamesTheMemberAndReceiver)
{
    Counter a;
    std::string member = Callback::Bind<&Counter::Subtract>(&a).ToString();
    EXPECT_NE(member.find("Counter::Subtract on 0x"), std::string::npos) << member;
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the address open.
    EXPECT_EQ(Callback(&FreeA).ToString().rfind("function 0x", 0), 0u);
    EXPECT_EQ(Callback().ToString(), "null");
}

} // namespace
