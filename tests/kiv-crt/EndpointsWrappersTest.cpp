// The endpoint rule engine's wrapper classes: building the engine from two texts, the request context (whose add
// operations answer true on failure), and the outcome's getters for both kinds of result.
#include "kiv-c-common/unit/TestAllocator.h"

#include "kiv-crt/Endpoints/RequestContext.h"
#include "kiv-crt/Endpoints/ResolutionOutcome.h"
#include "kiv-crt/Endpoints/RuleEngine.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-sdkutils/sdkutils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using namespace Kiv::Crt;
using namespace Kiv::Crt::Endpoints;

// The rules are tried in order and the first one whose conditions hold decides, so the order
// carries meaning: Bare gives an error even when Tags and Region are set too, Tags gives the
// endpoint with properties and headers, and Region alone gives the plain endpoint. With none of
// the three set, no rule is left. An index in a template counts from zero, so with Tags holding a
// and b, "{Tags#[1]}" becomes "b".
const std::string kRuleSet = R"({"version":"1.0","parameters":{"Region":{"type":"string"},
  "Tags":{"type":"stringArray"},"Bare":{"type":"boolean"}},"rules":[
  {"type":"error","conditions":[{"fn":"isSet","argv":[{"ref":"Bare"}]}],"error":"Bare {Region}"},
  {"type":"endpoint","conditions":[{"fn":"isSet","argv":[{"ref":"Tags"}]}],
   "endpoint":{"url":"https://{Region}.test","properties":{"tag":"{Tags#[1]}"},
               "headers":{"x-a":["1","{Tags#[0]}"],"x-b":["{Region}"]}}},
  {"type":"endpoint","conditions":[{"fn":"isSet","argv":[{"ref":"Region"}]}],"endpoint":{"url":"https://{Region}.test"}}
]})";
const std::string kPartitions = R"({"version":"1.1","partitions":[{"id":"kiv","outputs":{"name":"kiv"}}]})";

// The cursor borrows the string's bytes. A literal passed here becomes a temporary string that
// lives until the end of the full expression, which covers the call it is an argument of; storing
// such a cursor in a variable would leave it dangling.
ByteCursor cursorOf(const std::string& text)
{
    return ByteCursorFromArray(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Each test of this fixture doubles as a leak check: objects local to a test body are destroyed
// before TearDown runs, so whatever the allocator still counts there was not given back.
class EndpointsWrappers : public ::testing::Test
{
protected:
    void SetUp() override { kiv_sdkutils_library_init(allocator.get()); }
    void TearDown() override
    {
        // The library was started on the same allocator, so it has to give its memory back before
        // the count is compared with zero.
        kiv_sdkutils_library_clean_up();
        EXPECT_EQ(allocator.outstanding, 0u);
    }
    TestAllocator allocator;
};

TEST_F(EndpointsWrappers, AnEngineNeedsBothTexts)
{
    {
        // The rule set is good here and the partitions text has no version, so the code in
        // LastError tells which of the two texts was refused.
        RuleEngine engine(cursorOf(kRuleSet), cursorOf("{\"partitions\":[]}"), allocator.get());
        EXPECT_FALSE(engine);
        EXPECT_EQ(engine.LastError(), KIV_ERROR_SDKUTILS_PARTITIONS_UNSUPPORTED);
        RequestContext context(allocator.get());
        // Resolving on an engine that was not built yields an empty optional, the same answer as a
        // resolution that fails.
        EXPECT_FALSE(engine.Resolve(context).has_value());
    }
    // The count reaches zero while the library is still running, so the library's own start leaves
    // nothing outstanding in this allocator and the exact comparison is possible in mid-test.
    EXPECT_EQ(allocator.outstanding, 0u); // the rule set that did parse is released again
    {
        // The texts change roles: the partitions are good and the rule set is cut off after its
        // first brace, which gives the rule set's parse error instead.
        RuleEngine engine(cursorOf("{"), cursorOf(kPartitions), allocator.get());
        EXPECT_FALSE(engine);
        EXPECT_EQ(engine.LastError(), KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED);
    }
    RuleEngine engine(cursorOf(kRuleSet), cursorOf(kPartitions), allocator.get());
    EXPECT_TRUE(engine);
    EXPECT_EQ(engine.LastError(), 0);
}

// Engines over partitions parsed once each take their own reference: the parsed data outlives the object that parsed
// it, and goes with the last engine.
TEST_F(EndpointsWrappers, EnginesShareOneParseOfThePartitions)
{
    {
        // Held through a pointer so that the test can destroy it while the engines, which live in
        // the same scope, are still in use.
        std::unique_ptr<ParsedPartitions> partitions =
            std::make_unique<ParsedPartitions>(cursorOf(kPartitions), allocator.get());
        ASSERT_TRUE(*partitions);
        RuleEngine first(cursorOf(kRuleSet), *partitions, allocator.get());
        RuleEngine second(cursorOf(kRuleSet), *partitions, allocator.get());
        // Taken while the parsing object and both engines hold the data. If dropping the parsing
        // object freed any of it, the count would fall below this value.
        const size_t withBoth = allocator.outstanding;
        partitions.reset();
        EXPECT_EQ(allocator.outstanding, withBoth); // still held by the engines
        // Both engines are used after the reset, since either of them could have missed taking its
        // reference.
        for (const RuleEngine* engine : {&first, &second})
        {
            ASSERT_TRUE(*engine);
            RequestContext context(allocator.get());
            EXPECT_FALSE(context.AddString(cursorOf("Region"), cursorOf("kv-east-1")));
            Optional<ResolutionOutcome> outcome = engine->Resolve(context);
            ASSERT_TRUE(outcome.has_value());
            // Only Region is set, so the first two rules are passed over and the third one fills
            // its URL template.
            EXPECT_EQ(outcome->GetUrl(), Optional<StringView>("https://kv-east-1.test"));
        }
    }
    // The inner scope has ended, and with it the last engine and the last reference to the
    // partitions.
    EXPECT_EQ(allocator.outstanding, 0u);

    ParsedPartitions unreadable(cursorOf("{\"partitions\":[]}"), allocator.get());
    EXPECT_FALSE(unreadable);
    EXPECT_EQ(unreadable.LastError(), KIV_ERROR_SDKUTILS_PARTITIONS_UNSUPPORTED);
    // An engine given partitions that never parsed reports an invalid argument, not the parse
    // error. The reason for the failed parse has to be read from the ParsedPartitions object
    // itself.
    RuleEngine engine(cursorOf(kRuleSet), unreadable, allocator.get());
    EXPECT_FALSE(engine);
    EXPECT_EQ(engine.LastError(), KIV_ERROR_INVALID_ARGUMENT);
    // The ParsedPartitions temporary is gone after this statement. It is good, so the error comes
    // from the rule set text.
    RuleEngine unparsedRules(cursorOf("{"), ParsedPartitions(cursorOf(kPartitions), allocator.get()), allocator.get());
    EXPECT_FALSE(unparsedRules);
    EXPECT_EQ(unparsedRules.LastError(), KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED);
}

// Engines over a rule set and partitions both parsed once take their own references and parse nothing themselves.
TEST_F(EndpointsWrappers, EnginesShareOneParseOfTheRuleSet)
{
    {
        auto rules = std::make_unique<ParsedRuleSet>(cursorOf(kRuleSet), allocator.get());
        auto partitions = std::make_unique<ParsedPartitions>(cursorOf(kPartitions), allocator.get());
        ASSERT_TRUE(*rules);
        // The baseline counts both parses and no engine yet.
        const size_t parsed = allocator.outstanding;
        RuleEngine first(*rules, *partitions, allocator.get());
        RuleEngine second(*rules, *partitions, allocator.get());
        // Two engines together must add less than the one parse of both texts already costs. Had
        // each engine parsed again, the increase would be about twice the baseline and the check
        // would fail.
        EXPECT_LT(allocator.outstanding - parsed, parsed) << "the engines parse nothing of their own";
        // Both parsing objects go before the first resolution, so the engines below work from
        // their own references alone.
        rules.reset();
        partitions.reset();
        for (const RuleEngine* engine : {&first, &second})
        {
            ASSERT_TRUE(*engine);
            RequestContext context(allocator.get());
            EXPECT_FALSE(context.AddString(cursorOf("Region"), cursorOf("kv-east-1")));
            Optional<ResolutionOutcome> outcome = engine->Resolve(context);
            ASSERT_TRUE(outcome.has_value());
            EXPECT_EQ(outcome->GetUrl(), Optional<StringView>("https://kv-east-1.test"));
        }
    }
    EXPECT_EQ(allocator.outstanding, 0u);

    ParsedRuleSet unreadable(cursorOf("{"), allocator.get());
    EXPECT_FALSE(unreadable);
    EXPECT_EQ(unreadable.LastError(), KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED);
    // As with unparsed partitions, a rule set that never parsed is an invalid argument to the
    // engine, while the parse error stays with the ParsedRuleSet.
    RuleEngine engine(unreadable, ParsedPartitions(cursorOf(kPartitions), allocator.get()), allocator.get());
    EXPECT_FALSE(engine);
    EXPECT_EQ(engine.LastError(), KIV_ERROR_INVALID_ARGUMENT);
}

TEST_F(EndpointsWrappers, OutcomesOfBothKinds)
{
    RuleEngine engine(cursorOf(kRuleSet), cursorOf(kPartitions), allocator.get());
    ASSERT_TRUE(engine);

    // One context serves both resolutions of this test. Values added after the first one stay next
    // to the earlier ones, which is how the second resolution reaches a different rule.
    RequestContext context(allocator.get());
    // The add operations answer false when the value was stored; a later value replaces an earlier one.
    EXPECT_FALSE(context.AddString(cursorOf("Region"), cursorOf("first")));
    EXPECT_FALSE(context.AddString(cursorOf("Region"), cursorOf("kv-east-1")));
    Vector<ByteCursor> tags;
    tags.push_back(ByteCursorFromCString("a"));
    tags.push_back(ByteCursorFromCString("b"));
    EXPECT_FALSE(context.AddStringArray(cursorOf("Tags"), tags));

    Optional<ResolutionOutcome> outcome = engine.Resolve(context);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->IsEndpoint());
    EXPECT_FALSE(outcome->IsError());
    EXPECT_EQ(outcome->GetUrl(), Optional<StringView>("https://kv-east-1.test"));
    // The properties come back as JSON text with the templates already filled in: element 1 of the
    // tags is "b".
    EXPECT_EQ(outcome->GetProperties(), Optional<StringView>(R"({"tag":"b"})"));
    // A getter that belongs to the other kind of result answers with an empty optional, so the
    // kind can be told from the getters as well.
    EXPECT_FALSE(outcome->GetError().has_value());
    // Names and values in the map are views, not strings, so the map may be used only as long as
    // an outcome holds the result behind them.
    Optional<UnorderedMap<StringView, Vector<StringView>>> headers = outcome->GetHeaders();
    ASSERT_TRUE(headers.has_value());
    ASSERT_EQ(headers->size(), 2u);
    // The values keep the order of the rule set: the literal "1" first, then element 0 of the
    // tags.
    EXPECT_EQ(headers->at("x-a"), (Vector<StringView>{"1", "a"}));
    EXPECT_EQ(headers->at("x-b"), (Vector<StringView>{"kv-east-1"}));

    ResolutionOutcome moved = std::move(*outcome); // views stay valid in the outcome that owns the result
    EXPECT_EQ(moved.GetUrl(), Optional<StringView>("https://kv-east-1.test"));

    // Region and Tags are still set, so the endpoint rule would match as before. The error rule
    // stands ahead of it and asks only whether Bare is set.
    EXPECT_FALSE(context.AddBoolean(cursorOf("Bare"), true));
    Optional<ResolutionOutcome> error = engine.Resolve(context);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->IsError());
    EXPECT_EQ(error->GetError(), Optional<StringView>("Bare kv-east-1"));
    EXPECT_FALSE(error->GetUrl().has_value());
    EXPECT_FALSE(error->GetProperties().has_value());
    EXPECT_FALSE(error->GetHeaders().has_value());

    // The target still owns the endpoint result at this point. The assignment has to release that
    // before taking over the error, or the count in TearDown would not be zero.
    moved = std::move(*error);
    EXPECT_TRUE(moved.IsError());
}

TEST_F(EndpointsWrappers, HeadersOfAnEndpointWithoutAnyAreAnEmptyMap)
{
    RuleEngine engine(cursorOf(kRuleSet), cursorOf(kPartitions), allocator.get());
    RequestContext context(allocator.get());
    EXPECT_FALSE(context.AddString(cursorOf("Region"), cursorOf("kv-east-1")));
    Optional<ResolutionOutcome> outcome = engine.Resolve(context);
    ASSERT_TRUE(outcome.has_value());
    Optional<UnorderedMap<StringView, Vector<StringView>>> headers = outcome->GetHeaders();
    // An endpoint without headers gives a map that is present and empty, whereas an error gives no
    // map. Callers can rely on the difference.
    ASSERT_TRUE(headers.has_value());
    EXPECT_TRUE(headers->empty());
    EXPECT_EQ(outcome->GetProperties(), Optional<StringView>(""));
}

TEST_F(EndpointsWrappers, FailedResolutionLeavesTheReasonInTheLastError)
{
    RuleEngine engine(cursorOf(kRuleSet), cursorOf(kPartitions), allocator.get());
    RequestContext context(allocator.get());
    // With no parameter set, none of the three isSet conditions holds and the rules run out. The
    // engine itself is sound, so the reason is found through the free LastError function and not
    // through the engine's member.
    EXPECT_FALSE(engine.Resolve(context).has_value());
    EXPECT_EQ(LastError(), KIV_ERROR_SDKUTILS_ENDPOINTS_RULESET_EXHAUSTED);
}

TEST(CrtEndpointHelpers, ListsToVectorsAndStringsToViews)
{
    kiv_string* text = kiv_string_new_from_array(kiv_default_allocator(), reinterpret_cast<const uint8_t*>("abc"), 3);
    // The view points into the string, so it has to be compared before the string is destroyed.
    EXPECT_EQ(CrtStringToStringView(text), "abc");
    kiv_string_destroy(text);

    kiv_array_list numbers;
    kiv_array_list_init_dynamic(&numbers, kiv_default_allocator(), 3, sizeof(int));
    for (int n : {3, 1, 2})
        kiv_array_list_push_back(&numbers, &n);
    // The conversion is applied element by element and the list's order is kept: 3, 1, 2 becomes
    // 30, 10, 20, not a sorted result.
    EXPECT_EQ(ArrayListToVector<int>(&numbers, [](int n) { return n * 10; }), (Vector<int>{30, 10, 20}));
    kiv_array_list_clean_up(&numbers);
}
} // namespace
