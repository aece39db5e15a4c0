// Ownership and sharing helpers, singletons, powers of ten and the critical-section guards.
#include "Support/AutoArrayPtr.h"
#include "Support/AutoPtr.h"
#include "Support/AutoValueMap.h"
#include "Support/AutoVector.h"
#include "Support/MapUtilities.h"
#include "Support/PlatformAbstraction/ConditionalCriticalSectionLock.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/SharedPtr.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ThreadSafeSharedObject.h"
#include "Support/ovrin_pow.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using namespace Ovrin::Support;

namespace
{
/// Counts live instances so that every test can tell what was deleted.
struct Tracked
{
    // One counter serves every test that uses Tracked and nothing resets it, so each test must end
    // with it back at zero or the absolute counts in later tests go wrong.
    static int s_live;
    int value;
    // Copying a Tracked would skip this increment but still run the decrement, so the tests pass
    // it around by pointer.
    explicit Tracked(int in_value = 0) : value(in_value) { ++s_live; }
    ~Tracked() { --s_live; }
};
int Tracked::s_live = 0;

TEST(AutoPtr, OwnsMovesDetachesAndAttaches)
{
    {
        AutoPtr<Tracked> a(new Tracked(1));
        AutoPtr<Tracked> b(std::move(a));
        EXPECT_TRUE(a.IsNull());
        EXPECT_EQ(1, b->value);
        // Object 2 is already built when object 1 is deleted, so the count goes 1, 2, 1.
        b.Attach(new Tracked(2));
        EXPECT_EQ(1, Tracked::s_live) << "attaching deletes the old object";
        // From here the test owns the object, and without the manual delete the final count would
        // be 1 instead of 0.
        Tracked* raw = b.Detach();
        EXPECT_EQ(1, Tracked::s_live) << "detaching keeps the object";
        delete raw;
        b.Reset(new Tracked(3));
        // The move leaves object 3 with one owner, so the end of the scope deletes it once
        // although both variables go away.
        a = std::move(b);
        EXPECT_EQ(3, a->value);
    }
    EXPECT_EQ(0, Tracked::s_live);
}

TEST(AutoArrayPtr, KeepsLengthAndMoves)
{
    AutoArrayPtr<unsigned char> bytes(16);
    EXPECT_EQ(16u, bytes.GetLength());
    EXPECT_EQ(0, bytes[15]) << "value-initialised";
    AutoArrayPtr<unsigned char> moved(std::move(bytes));
    EXPECT_TRUE(bytes.IsNull());
    EXPECT_EQ(0u, bytes.GetLength());
    EXPECT_EQ(16u, moved.GetLength());
    // The length is passed along because a raw array pointer does not carry it.
    moved.Attach(new unsigned char[4], 4);
    EXPECT_EQ(4u, moved.GetLength());
    moved.Clear();
    EXPECT_TRUE(moved.IsNull());
    {
        AutoArrayPtr<Tracked> objects(3);
        EXPECT_EQ(3, Tracked::s_live);
    }
    EXPECT_EQ(0, Tracked::s_live);
}

TEST(AutoVector, TakesOwnershipAndDeletes)
{
    {
        AutoVector<Tracked> v;
        AutoPtr<Tracked> one(new Tracked(1));
        v.TakeOwnership(one);
        EXPECT_TRUE(one.IsNull()) << "the AutoPtr gives the object up";
        v.TakeOwnership(AutoPtr<Tracked>(new Tracked(2)));
        // The vector now holds the values 1, 2, 3, 4 in that order, which is why index 2 gives 3.
        Tracked* range[] = {new Tracked(3), new Tracked(4)};
        v.TakeOwnership(std::begin(range), std::end(range));
        EXPECT_EQ(4u, v.size());
        EXPECT_EQ(3, v[2]->value);
        // Shrinking from four to two deletes the objects 3 and 4, leaving 1 and 2 alive.
        v.DeleteResize(2);
        EXPECT_EQ(2u, v.size());
        EXPECT_EQ(2, Tracked::s_live);
        // Object 1 now belongs to the test, while object 2 stays with the vector and is deleted
        // with it.
        Tracked* detached = v.Detach(0);
        EXPECT_EQ(1, detached->value);
        delete detached;
    }
    EXPECT_EQ(0, Tracked::s_live);
}

TEST(AutoValueMap, ReplacingDeletesTheOldValue)
{
    {
        AutoValueMap<int, Tracked> map;
        map.Insert(1, AutoPtr<Tracked>(new Tracked(10)));
        map.Insert(1, AutoPtr<Tracked>(new Tracked(11)));
        EXPECT_EQ(1, Tracked::s_live);
        EXPECT_EQ(11, map.Find(1)->value);
        // Unlike Insert, this hands the replaced value back, so 11 and 12 are both alive
        // afterwards.
        AutoPtr<Tracked> previous = map.InsertOrUpdate(1, AutoPtr<Tracked>(new Tracked(12)));
        ASSERT_FALSE(previous.IsNull());
        EXPECT_EQ(11, previous->value);
        EXPECT_EQ(nullptr, map.Find(2));
        map.Insert(2, AutoPtr<Tracked>(new Tracked(20)));
        EXPECT_TRUE(map.Erase(2));
        EXPECT_FALSE(map.Erase(2));
        // The two survivors are 11, held by previous, and 12, held by the map; Erase deleted 20.
        EXPECT_EQ(2, Tracked::s_live);
    }
    EXPECT_EQ(0, Tracked::s_live);

    // A plain std::map never deletes the pointers it stores, so the value left under key 5 needs
    // the delete at the end.
    std::map<unsigned short, Tracked*> plain;
    EXPECT_TRUE(MapUtilities::InsertOrUpdate(plain, 5, AutoPtr<Tracked>(new Tracked(1))).IsNull());
    AutoPtr<Tracked> old = MapUtilities::InsertOrUpdate(plain, 5, AutoPtr<Tracked>(new Tracked(2)));
    EXPECT_EQ(1, old->value) << "the replaced value comes back to the caller";
    delete plain[5];
}

class Shared : public ThreadSafeSharedObject
{
public:
    static std::atomic<int> s_deleted;
    ~Shared() override { ++s_deleted; }
};
std::atomic<int> Shared::s_deleted{0};

TEST(SharedPtr, CountsAtomicallyAndDeletesOnLastRelease)
{
    // The raw pointer takes no part in the counting and may be used only while a SharedPtr keeps
    // the object alive.
    Shared* object = new Shared();
    {
        SharedPtr<Shared> a(object);
        EXPECT_EQ(1u, object->GetRefCount());
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
        {
            // Capturing by value gives every closure its own reference. Four threads then make
            // 10000 copies each, so 40000 increments and as many decrements compete, and a single
            // lost update would spoil the count checked below.
            threads.emplace_back(
                [a]
                {
                    for (int i = 0; i < 10000; ++i)
                    {
                        SharedPtr<Shared> copy(a);
                    }
                });
        }
        // The count is exact only after the joins, because running threads still hold references.
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(1u, object->GetRefCount());
        SharedPtr<Shared> b;
        b = a;
        EXPECT_EQ(2u, object->GetRefCount());
    }
    EXPECT_EQ(1, Shared::s_deleted.load());
}

TEST(SharedObjectDeathTest, DestroyingAReferencedObjectEndsTheProcess)
{
    // The block runs in a child process, so neither the crash nor its objects affect the counters
    // here. The pattern is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(
        {
            Shared* object = new Shared();
            object->Retain();
            delete object;
        },
        "Assertion Failed: !m_refCount.load\\(std::memory_order_relaxed\\)");
}

struct Singleton
{
    int value = 0;
};

TEST(SingletonWrapperT, InstallsReplacesAndRefusesEmptySlots)
{
    // This needs an empty slot, so it must come before the first successful SetInstance.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { SingletonWrapperT<Singleton>::GetInstance(); }, "s_instance"));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { SingletonWrapperT<Singleton>::SetInstance(AutoPtr<Singleton>()); },
                                           "in_instance"));
    SingletonWrapperT<Singleton>::SetInstance(AutoPtr<Singleton>(new Singleton()));
    // The 5 marks the first instance; reading 0 after the second SetInstance shows that a new
    // object took its place.
    SingletonWrapperT<Singleton>::GetInstance()->value = 5;
    EXPECT_EQ(5, SingletonWrapperT<Singleton>::GetInstance()->value);
    SingletonWrapperT<Singleton>::SetInstance(AutoPtr<Singleton>(new Singleton()));
    EXPECT_EQ(0, SingletonWrapperT<Singleton>::GetInstance()->value) << "replaced";
    // The instance would otherwise outlive the test, and the empty-slot check above would fail if
    // the test ran again in the same process.
    SingletonWrapperT<Singleton>::DeleteInstance();
    EXPECT_FALSE(SingletonWrapperT<Singleton>::HasInstance());
}

TEST(PowersOfTen, TableAndLimits)
{
    EXPECT_EQ(1u, ovrin_pow10(0));
    EXPECT_EQ(1000000000u, ovrin_pow10(9));
    // 10^19 is the largest power of ten that fits in 64 unsigned bits, whose maximum is about 1.8
    // * 10^19.
    EXPECT_EQ(10000000000000000000ULL, ovrin_pow10(19));
    EXPECT_EQ(10000000000000000000ULL, ovrin_pow10(25)) << "above 19 gives 10^19";
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { ovrin_pow10(-1); }, "0 <= in_exponent"));
}

TEST(CriticalSection, RecursiveAndConditionalGuards)
{
    CriticalSection section;
    std::atomic<bool> otherEntered{false};
    // Both entries must happen before the other thread starts, or it could get in first. They nest
    // on this thread, so two leaves are needed to free the section.
    section.Enter();
    section.Enter();
    std::thread other(
        [&]
        {
            CriticalSectionLock lock(section);
            otherEntered = true;
        });
    // The pause gives the other thread time to reach the lock. A slow start can only hide an
    // error, not cause a false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(otherEntered.load()) << "entered twice: held";
    section.Leave();
    {
        // One entry is still held here. If this guard left the section on destruction, the depth
        // would drop from 1 to 0 and the other thread would get in.
        ConditionalCriticalSectionLock notTaken(section, false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(otherEntered.load()) << "one of two leaves, and a guard told not to take it left nothing";
    // This has to come before the join, since the other thread cannot finish until it gets the
    // section.
    section.Leave();
    other.join();
    EXPECT_TRUE(otherEntered.load()) << "free after the last leave";
    {
        // Both guards enter on the same thread, so this block would hang if the section were not
        // recursive.
        ConditionalCriticalSectionLock taken(section, true);
        CriticalSectionLock again(section);
    }
}
} // namespace
