// The rule engine: defaults, truth rules, assignment and shadowing, tree descent without backtracking, endpoint
// and error results with properties and headers, and the messages of failed resolutions.
#include "kiv-c-sdkutils/SdkutilsTestSupport.h"

namespace
{
// Both arguments are pasted in unchecked: parameters are comma-separated JSON members without
// braces, rules are comma-separated objects without brackets. An empty string for either gives an
// empty object or array.
std::string ruleSet(const std::string& parameters, const std::string& rules)
{
    return R"({"version":"1.0","parameters":{)" + parameters + R"(},"rules":[)" + rules + "]}";
}

// The url is JSON, not plain text: a string brings its own quotes, and an object such as
// {"ref":"Endpoint"} can stand in its place. The extra text lands inside the endpoint object after
// the url, so it has to begin with a comma.
std::string endpointRule(const std::string& conditions, const std::string& url, const std::string& extra = "")
{
    return R"({"type":"endpoint","conditions":[)" + conditions + R"(],"endpoint":{"url":)" + url + extra + "}}";
}

// Unlike the url of endpointRule, the message is quoted here, so callers pass bare text. It may
// hold templates such as {Region}, but a quote or backslash would need JSON escaping.
std::string errorRule(const std::string& conditions, const std::string& message)
{
    return R"({"type":"error","conditions":[)" + conditions + R"(],"error":")" + message + R"("})";
}

// Nested rules are passed the same way as in ruleSet, so the results of endpointRule, errorRule
// and treeRule itself can be joined with commas.
std::string treeRule(const std::string& conditions, const std::string& rules)
{
    return R"({"type":"tree","conditions":[)" + conditions + R"(],"rules":[)" + rules + "]}";
}

// The result is a plain function call in JSON, so it serves both as a condition and, in one case
// below, as a url expression that yields a boolean instead of a string.
std::string isSet(const std::string& name)
{
    return R"({"fn":"isSet","argv":[{"ref":")" + name + R"("}]})";
}

// A condition whose value is the given expression: the first element of a one-element array.
std::string valueOf(const std::string& expression, const std::string& assign = "")
{
    // For example, valueOf("0") gives {"fn":"getAttr","argv":[[0],"[0]"]}: the array carries an
    // expression of any type, and the index takes it out again unchanged. The "assign" member is
    // added only when a name is given.
    return R"({"fn":"getAttr","argv":[[)" + expression + R"(],"[0]"])" +
           (assign.empty() ? "" : R"(,"assign":")" + assign + R"(")") + "}";
}

// Declared without "required", so cases may leave Region out and still get past the initial
// parameter check.
const std::string kRegion = R"("Region":{"type":"string"})";

class RuleEngine : public SdkutilsTest
{
};

TEST_F(RuleEngine, Resolution)
{
    // What a template failing inside a url logs after its specific cause, from the single value
    // out to the url. Failures in headers or properties end differently and spell out their own
    // lines.
    const std::vector<std::string> urlTail = {
        "Failed to resolve template value.", "GENERAL Failed to resolve template.",
        "Failed to resolve templated string.", "Failed to resolve templated url."};
    // Puts the specific causes before the common tail. The missing member in "{p#nope}" gives
    // three lines of its own, so seven are expected in all.
    auto withUrlTail = [&urlTail](std::vector<std::string> head)
    {
        head.insert(head.end(), urlTail.begin(), urlTail.end());
        return head;
    };
    // Each case is complete in itself: the rule set, the context entries, the outcome as text and
    // the full log. Outcome and log are separate because several failures share one error code and
    // differ only in their messages.
    struct Case
    {
        const char* what;
        std::string ruleset;
        std::vector<Param> params;
        // Starts with "url: ", "error: " or "FAILED " and the error's name. For endpoints, a
        // properties line and one line per header follow when there are any; a header's values are
        // joined with semicolons, and an empty list leaves just "header x-b:".
        std::string expected;
        // In the order logged, innermost failure first. An index past the end gives no value
        // instead of a path error, so "{Tags#[5]}" on three tags fails only because the result is
        // no string; a missing JSON member does fail as a path, with three lines.
        std::vector<std::string> messages; // resolution subject unless marked GENERAL
    } cases[] = {
        {"an empty rules array", ruleSet(kRegion, ""), {}, "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_EMPTY_RULESET", {}},
        {"a required parameter takes its default",
         ruleSet(R"("Stage":{"type":"string","required":true,"default":"prod"})",
                 endpointRule("", R"("https://{Stage}.test")")),
         {},
         "url: https://prod.test",
         {}},
        {"a given value wins over the default",
         ruleSet(R"("Stage":{"type":"string","required":true,"default":"prod"})",
                 endpointRule("", R"("https://{Stage}.test")")),
         {str("Stage", "beta")},
         "url: https://beta.test",
         {}},
        {"a required string array takes its default",
         ruleSet(R"("List":{"type":"stringArray","required":true,"default":["a","b"]})",
                 endpointRule("", R"("https://{List#[1]}.test")")),
         {},
         "url: https://b.test",
         {}},
        {"an optional parameter's default is never applied",
         ruleSet(R"("Opt":{"type":"string","default":"d"})",
                 endpointRule(isSet("Opt"), R"("set")") + "," + endpointRule("", R"("unset")")),
         {},
         "url: unset",
         {}},
        {"a required parameter without value or default",
         ruleSet(R"("Must":{"type":"string","required":true})", endpointRule("", R"("x")")),
         {},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_INIT_FAILED",
         {"No value or default for required parameter."}},
        {"isSet of a missing entry is false",
         ruleSet(R"("Endpoint":{"type":"string"})",
                 endpointRule(isSet("Endpoint"), R"({"ref":"Endpoint"})") + "," + endpointRule("", R"("none")")),
         {},
         "url: none",
         {}},
        {"a variable assigned by a failing rule is gone for the next; assigning it again is no shadowing",
         ruleSet("", endpointRule(valueOf(R"("v")", "v") + "," + isSet("Unset"), R"("first")") + "," +
                         endpointRule(isSet("v"), R"("still there")") + "," +
                         endpointRule(valueOf(R"("w")", "v"), R"("https://{v}.test")")),
         {},
         "url: https://w.test",
         {}},
        {"a tree's variables are visible to its nested rules",
         ruleSet("", treeRule(valueOf(R"("t")", "tv"), endpointRule(isSet("Unset"), R"("no")") + "," +
                                                           endpointRule("", R"("https://{tv}.test")"))),
         {},
         "url: https://t.test",
         {}},
        {"assigning a parameter's name",
         ruleSet(kRegion, endpointRule(valueOf(R"("x")", "Region"), R"("x")")),
         {str("Region", "kv-east-1")},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED",
         {"Assigned variable shadows existing one."}},
        {"a matching tree whose rules all fail ends the resolution, later rules notwithstanding",
         ruleSet("", treeRule("", endpointRule(isSet("Unset"), R"("no")")) + "," + endpointRule("", R"("later")")),
         {},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RULESET_EXHAUSTED",
         {"All rules have been exhausted."}},
        {"no rule applies",
         ruleSet("", endpointRule(isSet("Unset"), R"("no")")),
         {},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RULESET_EXHAUSTED",
         {"All rules have been exhausted."}},
        {"an error rule is a successful resolution",
         ruleSet(kRegion, errorRule("", "Missing {Region}")),
         {str("Region", "kv-east-1")},
         "error: Missing kv-east-1",
         {}},
        {"properties expand as JSON, headers keep their order",
         ruleSet(kRegion, endpointRule("", R"("https://{Region}.test")",
                                       R"(,"properties":{"a":"{Region}","n":[1,{"b":true}]},)"
                                       R"("headers":{"x-a":["1","{Region}"],"x-b":[]})")),
         {str("Region", "kv-east-1")},
         "url: https://kv-east-1.test\nproperties: {\"a\":\"kv-east-1\",\"n\":[1,{\"b\":true}]}\n"
         "header x-a: 1;kv-east-1\nheader x-b:",
         {}},
        {"an element taken from an array made for the call outlives the call",
         ruleSet(kRegion, endpointRule(valueOf(R"("{Region}-x")", "v"), R"("https://{v}.test")")),
         {str("Region", "kv-east-1")},
         "url: https://kv-east-1-x.test",
         {}},
        {"a url that is no string",
         ruleSet("", endpointRule("", isSet("Unset"))),
         {},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED",
         {"Failed to resolve templated url."}},
        {"a template naming an unset variable",
         ruleSet("", endpointRule("", R"("https://{Nope}.test")")),
         {},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED",
         withUrlTail({"Templated value does not exist: Nope"})},
        {"a path on a boolean",
         ruleSet(R"("F":{"type":"boolean"})", endpointRule("", R"("{F#x}")")),
         {flag("F", true)},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED",
         withUrlTail({"Invalid value type for pathing through. type 3"})},
        {"a template of a variable that is no string",
         ruleSet(R"("F":{"type":"boolean"})", endpointRule("", R"("{F}")")),
         {flag("F", true)},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED",
         withUrlTail({"Unexpected type: must be string if pathing is not provided"})},
        {"an index past the end",
         ruleSet(R"("Tags":{"type":"stringArray"})", endpointRule("", R"("{Tags#[5]}")")),
         {list("Tags", {"a", "b", "c"})},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED",
         withUrlTail({"Templated string didn't resolve to string"})},
        {"an empty variable name",
         ruleSet("", endpointRule("", R"("{#x}")")),
         {},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED",
         withUrlTail({"Invalid value in template string."})},
        {"a missing JSON member",
         ruleSet(kRegion, endpointRule(R"({"fn":"kiv.partition","argv":["x"],"assign":"p"})", R"("{p#nope}")")),
         {},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED",
         withUrlTail({"Invalid path. nope.", "Failed to path through json.", "Failed to path through object."})},
        {"a condition that fails",
         ruleSet("", endpointRule(R"({"fn":"isSet","argv":[1,2]})", R"("x")")),
         {},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED",
         {"Failed to resolve args for isSet.", "Failed to resolve expr.", "Failed to resolve condition.",
          "Failed to resolve conditions."}},
        {"a header that is no string",
         ruleSet("", endpointRule("", R"("x")", R"(,"headers":{"x-a":[true]})")),
         {},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED",
         {"Failed to resolve header expr.", "Failed to resolve templated headers."}},
        {"properties naming an unset variable",
         ruleSet("", endpointRule("", R"("x")", R"(,"properties":{"a":"{Nope}"})")),
         {},
         "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED",
         {"Templated value does not exist: Nope", "Failed to resolve template value.",
          "GENERAL Failed to resolve template.", "Failed to resolve templated properties."}},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case because the log is compared as a whole and would otherwise still
        // hold the lines of earlier cases.
        logger.lines.clear();
        EXPECT_EQ(resolve(c.ruleset, c.params), c.expected) << c.what;
        // An empty list is a check too: a successful resolution logs nothing, even when it ends in
        // an error rule or passes over rules that didn't apply.
        EXPECT_EQ(logger.lines, logLines(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, c.messages)) << c.what;
    }
}

// Every kind of value as a condition: strings, objects and arrays hold even when empty, a number unless it is 0,
// none never.
TEST_F(RuleEngine, TruthOfConditionValues)
{
    struct Case
    {
        // JSON text for the value, so strings carry their quotes. valueOf wraps it in an array and
        // takes it out again, which lets literals, references and function calls go through the
        // same kind of condition.
        const char* value;
        bool holds;
    } cases[] = {
        {R"("")", true},
        {R"("x")", true},
        {"0", false},
        {"0.0", false},
        {"1", true},
        {"0.5", true},
        {"-1", true},
        {"true", true},
        {"false", false},
        {"[]", true},
        {R"({"ref":"Unset"})", false},
        {R"({"fn":"kiv.partition","argv":["kv-east-1"]})", true}, // an object
    };
    for (const Case& c : cases)
    {
        // The second rule has no conditions and catches whatever the first lets through, so the
        // resolution succeeds either way and the url tells whether the value held. For "0", the
        // first rule is passed over and the url is "fails".
        std::string ruleset =
            ruleSet("", endpointRule(valueOf(c.value), R"("holds")") + "," + endpointRule("", R"("fails")"));
        // A value that doesn't hold must only skip its rule. If evaluating it raised an error
        // instead, the text would begin with "FAILED" and match neither url.
        EXPECT_EQ(resolve(ruleset, {}), c.holds ? "url: holds" : "url: fails") << c.value;
    }
}

TEST_F(RuleEngine, ResultsOfTheOtherKindAreRefused)
{
    // One rule set gives both kinds of result: the error rule applies when the context has an
    // entry E, the endpoint rule otherwise. E is not declared as a parameter, yet isSet finds it
    // in the context.
    kiv_endpoints_ruleset* ruleset = kiv_endpoints_ruleset_new_from_string(
        alloc(), cursorOf(ruleSet("", errorRule(isSet("E"), "message") + "," + endpointRule("", R"("url")"))));
    kiv_partitions_config* partitions = kiv_partitions_config_new_from_string(alloc(), cursorOf(kTestPartitions));
    kiv_endpoints_rule_engine* engine = kiv_endpoints_rule_engine_new(alloc(), ruleset, partitions);
    kiv_endpoints_ruleset_release(ruleset);
    kiv_partitions_config_release(partitions);

    kiv_endpoints_request_context* withE = contextOf({str("E", "1")});
    kiv_endpoints_resolved_endpoint* error = nullptr;
    ASSERT_EQ(kiv_endpoints_rule_engine_resolve(engine, withE, &error), KIV_OP_SUCCESS);
    kiv_byte_cursor text;
    const kiv_hash_table* headers = nullptr;
    // Clears the code so that the one checked after get_url was raised by that call. The two
    // getters after it are checked by their return value alone.
    kiv_reset_error();
    EXPECT_EQ(kiv_endpoints_resolved_endpoint_get_url(error, &text), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(kiv_endpoints_resolved_endpoint_get_properties(error, &text), KIV_OP_ERR);
    EXPECT_EQ(kiv_endpoints_resolved_endpoint_get_headers(error, &headers), KIV_OP_ERR);
    // Only the getter that fits the kind of result succeeds; the refused calls before it must not
    // have spoiled the result.
    ASSERT_EQ(kiv_endpoints_resolved_endpoint_get_error(error, &text), KIV_OP_SUCCESS);
    EXPECT_EQ(textOf(text), "message");

    // Without E the first rule's condition is false, and the unconditional endpoint rule is
    // reached.
    kiv_endpoints_request_context* empty = contextOf({});
    kiv_endpoints_resolved_endpoint* endpoint = nullptr;
    ASSERT_EQ(kiv_endpoints_rule_engine_resolve(engine, empty, &endpoint), KIV_OP_SUCCESS);
    kiv_reset_error();
    EXPECT_EQ(kiv_endpoints_resolved_endpoint_get_error(endpoint, &text), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
    // An endpoint without headers still counts as having them: the getter succeeds and gives an
    // empty table, so callers need no special case.
    ASSERT_EQ(kiv_endpoints_resolved_endpoint_get_headers(endpoint, &headers), KIV_OP_SUCCESS);
    EXPECT_EQ(kiv_hash_table_get_entry_count(headers), 0u);

    // The same context resolves the same way twice: a resolution changes nothing it reads.
    kiv_endpoints_resolved_endpoint* again = nullptr;
    // Runs after another context has used the engine, so it would also show state left in the
    // engine by the resolution in between.
    ASSERT_EQ(kiv_endpoints_rule_engine_resolve(engine, withE, &again), KIV_OP_SUCCESS);
    EXPECT_EQ(describeResolved(again), "error: message");

    // The three results are separate objects, and each needs its own release, including the two
    // made from the same context.
    for (kiv_endpoints_resolved_endpoint* result : {error, endpoint, again})
        EXPECT_EQ(kiv_endpoints_resolved_endpoint_release(result), nullptr);
    kiv_endpoints_request_context_release(withE);
    kiv_endpoints_request_context_release(empty);
    EXPECT_EQ(kiv_endpoints_rule_engine_release(engine), nullptr);
}

// A later addition replaces an earlier value of the same name, whatever its type.
TEST_F(RuleEngine, ContextEntriesReplaceEachOther)
{
    // Region is the only input to the url, so the url shows directly which addition won.
    std::string ruleset = ruleSet(kRegion, endpointRule("", R"("https://{Region}.test")"));
    EXPECT_EQ(resolve(ruleset, {str("Region", "a"), str("Region", "b")}), "url: https://b.test");
    // The string has to displace the list of the same name; if both were kept, or the first won,
    // the template would meet an array and fail.
    EXPECT_EQ(resolve(ruleset, {list("Region", {"x"}), str("Region", "c")}), "url: https://c.test");
    // The earlier string is no fallback: Region is now a boolean, and a template without a path
    // accepts only strings, so the resolution fails although "c" would have worked.
    EXPECT_EQ(resolve(ruleset, {str("Region", "c"), flag("Region", true)}),
              "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED");
}

// The test rule set, which uses every construct, over the test partitions.
TEST_F(RuleEngine, TestRuleSet)
{
    // Read once and passed to every case as text, so all cases work on the same rules and differ
    // only in their parameters.
    const std::string ruleset = readTestFile("kiv-c-sdkutils/rulesets/test-ruleset.json");
    struct Case
    {
        std::vector<Param> params;
        // Compared in full, so an added or missing property or header fails the case as well. Some
        // values are derived: the path "/base" is reported as "/base/", and the account
        // 123456789012 gives the prefix 1234. The last case fails as a whole: with two tags the
        // second becomes a header, and with one tag the header isn't just left out.
        const char* expected;
    } cases[] = {
        {{str("Region", "kv-east-1")},
         "url: https://svc.kv-east-1.kiv.test\n"
         "properties: {\"authSchemes\":[{\"name\":\"kiv4\",\"signingName\":\"svc\",\"signingRegion\":\"kv-east-1\"}]}\n"
         "header x-pair: a;prod\nheader x-stage: prod"},
        {{str("Region", "kv-test-1"), flag("UseFIPS", true)}, "url: https://svc-fips.kv-test-1.other.kiv.test"},
        {{str("Region", "kiv-global")},
         "url: https://svc.kiv.test\n"
         "properties: "
         "{\"authSchemes\":[{\"name\":\"kiv4\",\"signingName\":\"svc\",\"signingRegion\":\"kv-central-1\"}]}"},
        {{str("Region", "se-north-1"), flag("UseDualStack", true)},
         "error: DualStack is enabled but this partition does not support DualStack"},
        {{str("Region", "kv-east-1"), flag("UseDualStack", true), flag("UseFIPS", true)},
         "url: https://svc-fips.kv-east-1.dual.kiv.test"},
        {{str("Endpoint", "https://override.test:8443/base"), str("Region", "kv-east-1")},
         "url: https://override.test:8443/base\n"
         "properties: {\"endpointSource\":\"override\",\"authority\":\"override.test:8443\",\"path\":\"/base/\"}"},
        {{str("Endpoint", "https://override.test"), flag("UseFIPS", true)},
         "error: Invalid Configuration: FIPS and custom endpoint are not supported"},
        {{str("Endpoint", "not a url")}, "error: Invalid Configuration: Endpoint not a url is not a valid URL"},
        {{}, "error: Invalid Configuration: Missing Region"},
        {{str("Region", "kv_east")}, "error: Invalid Configuration: Region kv_east is not a valid host label"},
        {{str("Region", "kv-east-1"), str("Bucket", "my-bucket")},
         "url: https://my-bucket.svc.kv-east-1.kiv.test\nheader x-bucket: my-bucket"},
        {{str("Region", "kv-east-1"), str("Bucket", "My.Bucket")},
         "error: Invalid Configuration: Bucket My.Bucket cannot be addressed by host name"},
        {{str("Region", "kv-east-1"), str("ResourceName", "qox:kiv:svc:kv-east-1:123456789012:cluster:main")},
         "url: https://123456789012.svc.kv-east-1.kiv.test\nheader x-account-prefix: 1234\nheader x-cluster: main"},
        {{str("Region", "kv-east-1"), str("ResourceName", "qox:kiv:svc:kv-east-1:1234:table/t")},
         "error: Invalid Configuration: qox:kiv:svc:kv-east-1:1234:table/t is not a cluster name"},
        {{str("Region", "kv-east-1"), list("Tags", {"a", "b"})},
         "url: https://svc.kv-east-1.kiv.test\nheader x-first-tag: a\nheader x-second-tag: b"},
        {{str("Region", "kv-east-1"), list("Tags", {"a"})}, "FAILED KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED"},
    };
    for (const Case& c : cases)
    {
        // Labels a failing case with its parameter names, such as "Region UseFIPS ". Values are
        // left out, so cases with the same names are told apart by the expected text.
        std::string what;
        for (const Param& p : c.params)
            what += p.name + " ";
        // Only the outcome is compared here, so the log needs no clearing between cases; the
        // messages of failed resolutions are covered by the Resolution test.
        EXPECT_EQ(resolve(ruleset, c.params), c.expected) << what;
    }
}
} // namespace
