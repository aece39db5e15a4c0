// The management model's name hashes: the hash itself, all 254 constants against the independent reference that
// golden/name_hashes.py derives from the wire texts, and the 35 enumeration mappers with their overflow rule.
#include "kiv-zelvane/ZelvaneErrors.h"
#include "kiv-zelvane/model/ZelvaneEnumerations.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/Kiv.h"
#include "kiv-zelvane/NameHashReference.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

using namespace Kiv::Zelvane::Model;
using Kiv::Utils::HashingUtils;

// Constant expressions: nothing waits for a static initialiser.
static_assert(HashingUtils::HashString("abc") == 96354);
// The identifier says FAULT, but the hash is that of the wire text "ClusterNotFound", the same
// number the table in TheNameHash expects.
static_assert(Kiv::Zelvane::ZelvaneErrorMapper::CLUSTER_NOT_FOUND_FAULT_HASH == -2077139863);

TEST(ZelvaneNames, TheNameHash)
{
    struct Case
    {
        const char* text;
        int hash;
    };
    // The rows agree with h = 31 * h + byte, starting from 0 and kept in 32 bits: "abc" gives 97,
    // then 97 * 31 + 98 = 3105, then 3105 * 31 + 99 = 96354. The sign of a byte matters from the
    // first step on, which the one-byte rows show on their own.
    const Case cases[] = {
        {"abc", 96354},
        {"", 0},
        {"\xe9", -23},                    // bytes at or above 0x80 count as negative
        {"\xff", -1},                     //
        {"ClusterNotFound", -2077139863}, // wraps modulo 2^32 and reads as signed
        {"\xc3\xa9t\xc3\xa9", -58817100}, // UTF-8 "été": the same on every platform whatever char's sign
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HashingUtils::HashString(c.text), c.hash);
    }
    // A null pointer gives the same 0 as the empty text, so the hash alone cannot tell the two
    // apart.
    EXPECT_EQ(HashingUtils::HashString(nullptr), 0);
}

TEST(ZelvaneNames, EveryConstantMatchesTheReference)
{
    // The two .def tables are expanded into one array, so errors and enumeration values go through
    // the same check. Each row pairs the hash constant with the wire text it must belong to; the
    // identifier is only carried along, since it can differ from the text.
    const CloudTest::NameHashConstant constants[] = {
#define ZELVANE_ERROR(CODE, WIRE_NAME, NAME)                                                                           \
    {"ZelvaneErrorMapper", #NAME, CODE, WIRE_NAME, Kiv::Zelvane::ZelvaneErrorMapper::NAME##_HASH},
#include "kiv-zelvane/ZelvaneErrors.def"
#define ZV_ENUM_VALUE(ENUM, ID, TEXT) {#ENUM "Mapper", #ID, static_cast<int>(ENUM::ID), TEXT, ENUM##Mapper::ID##_HASH},
#include "kiv-zelvane/model/ZelvaneEnumerations.def"
    };
    // The expected hashes come from a file because a check against HashString alone could not
    // notice a change that moves both sides.
    CloudTest::ExpectConstantsMatchReference(constants, "kiv-zelvane/golden/name_hashes.txt");
}

TEST(ZelvaneNames, EveryEnumerationMapsItsTextsBothWays)
{
    // One row per enumeration: its two mappers over the values as plain integers.
    struct Mappers
    {
        const char* name;
        int (*valueFor)(const std::string& text);
        std::string (*nameFor)(int value);
    };
    // The casts to and from int give all the enumerations one signature, so their mappers fit in
    // one array. The lambdas capture nothing, which is what lets them convert to plain function
    // pointers.
    const Mappers enumerations[] = {
#define ZV_ENUM(ENUM)                                                                                                  \
    {#ENUM, [](const std::string& text) { return static_cast<int>(ENUM##Mapper::Get##ENUM##ForName(text)); },          \
     [](int value) { return ENUM##Mapper::GetNameFor##ENUM(static_cast<ENUM>(value)); }},
#include "kiv-zelvane/model/ZelvaneEnumerations.def"
    };
    struct Value
    {
        const char* enumeration;
        int value;
        const char* text;
    };
    const Value values[] = {
#define ZV_ENUM_VALUE(ENUM, ID, TEXT) {#ENUM, static_cast<int>(ENUM::ID), TEXT},
#include "kiv-zelvane/model/ZelvaneEnumerations.def"
    };
    // The totals are pinned because the loops below would pass without a word on a table that lost
    // rows. A new enumeration or value has to raise them.
    EXPECT_EQ(std::size(enumerations), 35u);
    EXPECT_EQ(std::size(values), 112u);
    for (const Mappers& mappers : enumerations)
    {
        SCOPED_TRACE(mappers.name);
        int count = 0;
        for (const Value& value : values)
        {
            // The std::string makes this a comparison of characters; two const char* would be
            // compared by address.
            if (std::string(value.enumeration) != mappers.name)
                continue;
            ++count;
            EXPECT_EQ(value.value, count) << value.text; // numbered from 1 in table order
            EXPECT_EQ(mappers.valueFor(value.text), value.value) << value.text;
            EXPECT_EQ(mappers.nameFor(value.value), value.text);
        }
        // An enumeration without values would skip every check in the inner loop, so it has to
        // fail here.
        EXPECT_GT(count, 0);
        EXPECT_EQ(mappers.nameFor(0), "");
        // count is now the highest value in use, so with three values this asks for 4, the first
        // number without a name.
        EXPECT_EQ(mappers.nameFor(count + 1), "");
        // Negative numbers matter because a text's hash, which can be negative, may stand in an
        // enumeration variable.
        EXPECT_EQ(mappers.nameFor(-5), "");
    }
}

// A text has one hash but no number of its own: "ACTIVE" is 1 in one enumeration and 2 in another,
// so a value means something only together with its mapper.
TEST(ZelvaneNames, OneTextInSeveralEnumerations)
{
    EXPECT_EQ(DataShareStatusMapper::GetDataShareStatusForName("ACTIVE"), DataShareStatus::ACTIVE);
    EXPECT_EQ(static_cast<int>(DataShareStatus::ACTIVE), 1);
    EXPECT_EQ(ScheduleStateMapper::GetScheduleStateForName("ACTIVE"), ScheduleState::ACTIVE);
    EXPECT_EQ(static_cast<int>(ScheduleState::ACTIVE), 2);
    EXPECT_EQ(static_cast<int>(LorpStatusMapper::GetLorpStatusForName("enabled")), 1);
    EXPECT_EQ(static_cast<int>(LorpConfigurationStatusMapper::GetLorpConfigurationStatusForName("enabled")), 1);
    // auto and static are C++ keywords, hence the trailing underscore in the identifiers; the wire
    // texts have none.
    EXPECT_EQ(LorpConfigurationStatusMapper::GetLorpConfigurationStatusForName("auto"), LorpConfigurationStatus::auto_);
    EXPECT_EQ(static_cast<int>(LorpConfigurationStatus::auto_), 3);
    EXPECT_EQ(ParameterApplyTypeMapper::GetParameterApplyTypeForName("static"), ParameterApplyType::static_);
    EXPECT_EQ(static_cast<int>(ParameterApplyType::static_), 1);
    // The hash is taken from "auto" (3005871), not from the identifier auto_; the double
    // underscore is only the identifier's own plus that of _HASH.
    EXPECT_EQ(LorpConfigurationStatusMapper::auto__HASH, HashingUtils::HashString("auto"));
}

TEST(ZelvaneNames, ATextOutsideTheTableWithAndWithoutTheSdk)
{
    CloudTest::ScopedCapturingLog log(Kiv::Utils::Logging::LogLevel::Warn);
    // Without the SDK there is no overflow store: not set.
    EXPECT_EQ(ScheduleStateMapper::GetScheduleStateForName("PAUSED"), ScheduleState::NOT_SET);
    EXPECT_EQ(LorpStatusMapper::GetLorpStatusForName("Enabled"), LorpStatus::NOT_SET); // hashes are case-sensitive
    EXPECT_TRUE(log->Lines().empty());

    Kiv::SDKOptions options;
    // From here on an unknown text is kept as its hash, so the checks that expect NOT_SET for one
    // have to stand above this call.
    Kiv::InitAPI(options);
    EXPECT_EQ(static_cast<int>(ScheduleStateMapper::GetScheduleStateForName("PAUSED")),
              HashingUtils::HashString("PAUSED"));
    EXPECT_EQ(static_cast<int>(LorpStatusMapper::GetLorpStatusForName("Enabled")), HashingUtils::HashString("Enabled"));
    // The way back gives no text even though the store is there. This line also looks "PAUSED" up
    // a second time, which the count below includes.
    EXPECT_EQ(ScheduleStateMapper::GetNameForScheduleState(ScheduleStateMapper::GetScheduleStateForName("PAUSED")), "");
    EXPECT_EQ(ScheduleStateMapper::GetScheduleStateForName(""), ScheduleState::NOT_SET); // the empty text hashes to 0
    Kiv::ShutdownAPI(options);
    // Two lines for the two lookups of "PAUSED" after InitAPI; the earlier one, made without the
    // SDK, logged nothing.
    EXPECT_EQ(log->LinesContaining("Encountered enum member PAUSED which is not modeled").size(), 2u);
    EXPECT_EQ(log->LinesContaining("Encountered enum member Enabled which is not modeled").size(), 1u);
}
