// CachedDowncast: the same answers as dynamic_cast over a stream of objects of mixed dynamic types, including types
// whose base sits away from the start of the object and types that hold the base twice.
#include "Support/CachedDowncast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Value
{
    virtual ~Value() = default;
};
struct Text : Value // the target
{
    int length = 0;
};
struct ShortText : Text
{
};
struct LongText : Text
{
    char more[64] = {};
};
struct Number : Value
{
};
struct Other
{
    virtual ~Other() = default;
    int padding = 0;
};
struct OffsetText : Other, Text // Value, and so Text, not at the start of the object
{
};
struct TwoValues : Text, Number // two Value bases, only the first at the start of the object
{
};

TEST(CachedDowncast, AnswersWhatDynamicCastAnswers)
{
    ShortText shortA, shortB;
    LongText longA;
    Number number;
    OffsetText offsetA, offsetB;
    TwoValues both;
    struct Case
    {
        const char* name;
        Value* object;
    };
    // Repeated and interleaved, so that every object meets the cache both cold and holding another type.
    const std::vector<Case> cases = {
        {"null", nullptr},
        {"short text", &shortA},
        {"another short text", &shortB},
        {"short text again", &shortA},
        {"number", &number},
        {"short text after a number", &shortB},
        {"long text", &longA},
        {"text away from the start", static_cast<Text*>(&offsetA)},
        {"another text away from the start", static_cast<Text*>(&offsetB)},
        {"text side of two values", static_cast<Text*>(&both)},
        {"number side of two values", static_cast<Number*>(&both)},
        {"text side of two values again", static_cast<Text*>(&both)},
        {"number side of two values again", static_cast<Number*>(&both)},
        {"long text again", &longA},
    };
    Ovrin::Support::CachedDowncast<Text> cast;
    for (int round = 0; round < 2; ++round)
    {
        for (const Case& c : cases)
            EXPECT_EQ(dynamic_cast<Text*>(c.object), cast(c.object)) << c.name << ", round " << round;
    }
}
} // namespace
