// Handle maps: the pointer and generated variants, the shared number sequence, reuse order and the refusals.
#include "ODBC/Handles/GeneratedHandleMap.h"
#include "ODBC/Handles/PointerToHandleMap.h"
#include "Support/ErrorException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace HandleMapTestSupport
{
// Two distinct types let separate maps of different kinds draw on one generator, so a number
// issued by one map can be looked up in the other.
struct EnvLike : ObjectWithHandle
{
};
struct ConnLike : ObjectWithHandle
{
};
/// Fails its OnHandleSet, as a statement whose cursor name cannot be made would.
struct FailingObject : ObjectWithHandle
{
    void OnHandleSet() override { throw std::runtime_error("cursor name"); }
};
/// Counts its OnHandleSet calls and sees the handle already stored.
struct CountingObject : ObjectWithHandle
{
    void OnHandleSet() override
    {
        ++calls;
        // Reading the handle inside the callback is what proves the order: a map that stored it
        // only afterwards would leave the object's earlier value here, even though GetHandle would
        // look right later.
        handleSeen = GetHandle();
    }
    int calls = 0;
    void* handleSeen = nullptr;
};

// Makes SetNextForTesting callable from a test, so the sequence can start near its end; counting
// up through 64 bits is not feasible.
class TestGenerator : public HandleGenerator<void*>
{
public:
    using HandleGenerator<void*>::SetNextForTesting;
};

// A generated handle is a number carried in the bits of a pointer and is never dereferenced. This
// and Handle() convert between the two forms.
std::uint64_t Number(void* in_handle)
{
    return reinterpret_cast<std::uintptr_t>(in_handle);
}

void* Handle(std::uint64_t in_number)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(in_number));
}
} // namespace HandleMapTestSupport

using namespace HandleMapTestSupport;

namespace
{
TEST(HandleMap, GeneratedNumbersComeFromOneSequenceAcrossKinds)
{
    // Declared before the maps that receive its address, so it is destroyed after them.
    HandleGenerator<void*> generator;
    GeneratedHandleMap<EnvLike> environments(&generator);
    GeneratedHandleMap<ConnLike> connections(&generator);
    EnvLike env1, env2;
    ConnLike conn;
    EXPECT_EQ(1u, Number(environments.GenerateHandle(&env1)));
    EXPECT_EQ(2u, Number(connections.GenerateHandle(&conn)));
    EXPECT_EQ(3u, Number(environments.GenerateHandle(&env2)));
    EXPECT_EQ(Handle(1), env1.GetHandle());
    EXPECT_EQ(Handle(2), conn.GetHandle());

    EXPECT_EQ(&env1, environments.MapHandle(Handle(1)));
    EXPECT_EQ(&conn, connections.MapHandle(Handle(2)));
    EXPECT_EQ(&env2, environments.MapHandle(Handle(3)));
}

TEST(HandleMap, GeneratedLookupsOfForeignOrDeadNumbersGiveNull)
{
    HandleGenerator<void*> generator;
    GeneratedHandleMap<EnvLike> environments(&generator);
    GeneratedHandleMap<ConnLike> connections(&generator);
    EnvLike env;
    ConnLike conn, freed;
    environments.GenerateHandle(&env);                            // 1
    connections.GenerateHandle(&conn);                            // 2
    // Freed again below, so 3 is a number that was once valid, unlike 1000000, which was never
    // handed out.
    void* const freedHandle = connections.GenerateHandle(&freed); // 3
    connections.RemoveHandle(freedHandle);

    struct Case
    {
        const char* what;
        void* handle;
    };
    const Case environmentCases[] = {
        {"a connection's number in the environment map", Handle(2)},
        {"the null handle", Handle(0)},
        {"a number beyond every map", Handle(1000000)},
        {"a freed number", Handle(3)},
        {"SQL_INVALID_HANDLE", ObjectWithHandle::InvalidHandle()},
    };
    for (const Case& c : environmentCases)
        EXPECT_EQ(nullptr, environments.MapHandle(c.handle)) << c.what;
    EXPECT_EQ(nullptr, connections.MapHandle(Handle(1))) << "an environment's number in the connection map";
    EXPECT_EQ(nullptr, connections.MapHandle(Handle(3))) << "a freed number in its own map";
    EXPECT_EQ(&conn, connections.MapHandle(Handle(2)));
}

/// Runs a script of "g<expected number>" (generate) and "f<number>" (free) steps through one generated map.
std::string RunReuseScript(const std::string& in_script)
{
    HandleGenerator<void*> generator;
    GeneratedHandleMap<EnvLike> map(&generator);
    // The vector keeps its size, so the addresses given to the map stay valid. A script can hold
    // at most 64 generate steps; at() throws on the next one.
    std::vector<EnvLike> objects(64);
    std::istringstream steps(in_script);
    std::string step;
    std::ostringstream failures;
    std::size_t next = 0;
    while (steps >> step)
    {
        const std::uint64_t number = std::stoull(step.substr(1));
        // A step with any first letter other than g is treated as a free.
        if ('g' == step[0])
        {
            // Each generate step takes a new object, even when the number is a reused one. A
            // mapping left over from the number's earlier owner would therefore show up as a wrong
            // object.
            EnvLike* const object = &objects.at(next++);
            const std::uint64_t got = Number(map.GenerateHandle(object));
            if (got != number || map.MapHandle(Handle(got)) != object)
                failures << step << " gave " << got << "; ";
        }
        else
        {
            map.RemoveHandle(Handle(number));
            if (map.MapHandle(Handle(number)))
                failures << step << " still mapped; ";
        }
    }
    return failures.str();
}

TEST(HandleMap, FreedNumbersAreReusedOldestFirst)
{
    struct Case
    {
        const char* script;
        const char* pins;
    };
    // In the first script the frees leave 5, 3, 7 waiting, so smallest-first reuse would give 3
    // and last-in-first-out 7, where 5 is expected. In the second, 2 and 1 wait, 2 is taken, 3
    // joins behind 1, and so 1, 3 and then the new number 4 follow.
    const Case cases[] = {
        {"g1 g2 g3 g4 g5 g6 g7 f5 f3 f7 g5 g3 g7 g8", "5, 3, 7 come back in the order freed; then a new number"},
        {"g1 g2 g3 f2 f1 g2 f3 g1 g3 g4", "a number freed while others wait is handed out after them"},
        {"g1 f1 g1 f1 g1 g2", "one number freed and reused repeatedly"},
        {"g1 g2 g3 f1 f2 f3 g1 g2 g3 f3 f2 f1 g3 g2 g1 g4", "each round reuses in its own freeing order"},
        {"g1 g2 f2 f1 g2 g1 g3", "reversed freeing order is kept"},
    };
    // The script runner returns an empty string when every step held; otherwise the text names the
    // failing steps.
    for (const Case& c : cases)
        EXPECT_EQ("", RunReuseScript(c.script)) << c.script << " (" << c.pins << ")";
}

TEST(HandleMap, ReuseQueueIsFirstInFirstOut)
{
    HandleGenerator<void*>::Queue queue;
    EXPECT_TRUE(queue.IsEmpty());
    queue.Push(4);
    queue.Push(9);
    EXPECT_EQ(4u, queue.Pop());
    // Pushed between two pops while 9 still waits: a stack or a queue sorted by value would return
    // 2 next instead of 9.
    queue.Push(2);
    EXPECT_EQ(9u, queue.Pop());
    EXPECT_EQ(2u, queue.Pop());
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_THROW(queue.Pop(), std::runtime_error) << "popping an empty queue is an assertion";
}

TEST(HandleMap, PointerHandlesAreAddresses)
{
    PointerToHandleMap<EnvLike> map;
    EnvLike env;
    void* const handle = map.GenerateHandle(&env);
    EXPECT_EQ(static_cast<void*>(&env), handle);
    EXPECT_EQ(handle, env.GetHandle());
    EXPECT_EQ(&env, map.MapHandle(handle));
    map.RemoveHandle(handle);
    // Unlike a generated map, where a removed number gives null, the address still maps after
    // removal.
    EXPECT_EQ(&env, map.MapHandle(handle)) << "removing changes nothing";
    EXPECT_EQ(nullptr, map.MapHandle(nullptr));
}

TEST(HandleMap, OnHandleSetRunsAfterTheHandleIsStored)
{
    HandleGenerator<void*> generator;
    GeneratedHandleMap<CountingObject> generated(&generator);
    PointerToHandleMap<CountingObject> pointers;
    CountingObject a, b;
    generated.GenerateHandle(&a);
    pointers.GenerateHandle(&b);
    EXPECT_EQ(1, a.calls);
    EXPECT_EQ(Handle(1), a.handleSeen);
    EXPECT_EQ(1, b.calls);
    EXPECT_EQ(static_cast<void*>(&b), b.handleSeen);
}

TEST(HandleMap, FailingOnHandleSetRemovesTheHandleAgain)
{
    HandleGenerator<void*> generator;
    GeneratedHandleMap<FailingObject> map(&generator);
    // Shares the generator with the failing map. If the failed call kept its number, this map
    // would hand out 2 instead of 1.
    GeneratedHandleMap<EnvLike> other(&generator);
    FailingObject failing;
    EXPECT_THROW(map.GenerateHandle(&failing), std::runtime_error);
    EXPECT_EQ(nullptr, map.MapHandle(Handle(1)));
    EnvLike env;
    EXPECT_EQ(1u, Number(other.GenerateHandle(&env))) << "the removed number is free for reuse";
}

TEST(HandleMap, ExhaustedGeneratorRefusesWithTooManyHandles)
{
    TestGenerator generator;
    // Two numbers remain from here: the maximum minus one, then the maximum itself.
    generator.SetNextForTesting(std::numeric_limits<std::uint64_t>::max() - 1);
    EXPECT_EQ(std::numeric_limits<std::uint64_t>::max() - 1, generator.GenerateHandle());
    EXPECT_EQ(std::numeric_limits<std::uint64_t>::max(), generator.GenerateHandle()) << "the largest is handed out";
    EXPECT_EQ(0u, generator.GenerateHandle()) << "then nothing";
    // The second call shows that exhaustion lasts: the counter does not wrap round and hand out 1
    // again, which could still be in use.
    EXPECT_EQ(0u, generator.GenerateHandle());

    GeneratedHandleMap<EnvLike> map(&generator);
    EnvLike env;
    // Caught by hand because the state key, message key and component are checked as well as the
    // type. The generator itself only returns 0; the map turns that into the exception.
    try
    {
        map.GenerateHandle(&env);
        ADD_FAILURE() << "no exception";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ(DIAG_TOO_MANY_HANDLES, e.GetStateKey());
        EXPECT_EQ("TooManyHandles", e.GetMessageKeyOrText().GetAsUTF8());
        EXPECT_EQ(ODBC_ERROR, e.GetComponentId());
    }
    EXPECT_EQ(ObjectWithHandle::InvalidHandle(), env.GetHandle()) << "the object gets no handle";

    // Reuse does not depend on the counter, so a number given back is issued even after the
    // sequence has ended.
    generator.RemoveHandle(std::numeric_limits<std::uint64_t>::max() - 1);
    EXPECT_EQ(std::numeric_limits<std::uint64_t>::max() - 1, generator.GenerateHandle()) << "freed numbers still serve";
}

TEST(HandleMap, BrokenCallsAreRefused)
{
    HandleGenerator<void*> generator;
    GeneratedHandleMap<EnvLike> map(&generator);
    EnvLike env;
    EXPECT_THROW(map.RemoveHandle(nullptr), std::runtime_error) << "removing handle 0";
    EXPECT_THROW(generator.RemoveHandle(0), std::runtime_error) << "giving back number 0";
    // This value marks an object without a handle, so it cannot be stored as a real one.
    EXPECT_THROW(env.SetHandle(ObjectWithHandle::InvalidHandle()), std::runtime_error);
    EXPECT_EQ(ObjectWithHandle::InvalidHandle(), env.GetHandle()) << "a new object has no handle";
}

// GoogleTest runs suites whose names end in DeathTest before the others.
TEST(HandleMapDeathTest, GivingBackANumberNeverGeneratedEndsTheProcess)
{
    // In this style the child process starts the test binary afresh and runs this test from its
    // beginning, so the generator is built again there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HandleGenerator<void*> generator;
    // Only number 1 has been generated, which puts 9 beyond the sequence so far.
    generator.GenerateHandle();
    // The text is a pattern matched against the child's standard error; the process must also end
    // with a failure.
    EXPECT_DEATH(generator.RemoveHandle(9), "Freeing handle 9 that was never generated");
}
} // namespace
