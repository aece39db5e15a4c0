// The sdk-utilities library's start-up, its error and subject tables, and the rule-set parser: every failure with
// its exact messages (innermost first) and code, and the forms the format accepts.
#include "kiv-c-sdkutils/SdkutilsTestSupport.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-sdkutils/endpoints_rule_engine.h"
#include "kiv-c-sdkutils/endpoints_types.h"

#include <functional>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace RulesetParserCases
{
namespace
{
// Both arguments are pasted in as raw JSON text. The parameters argument is the inside of an
// object, named members without the outer braces, and rules is the inside of an array,
// comma-separated objects without the brackets. Two empty strings give an empty object and an
// empty array, and an empty rules array is a form the parser accepts.
std::string ruleSet(const std::string& parameters, const std::string& rules)
{
    return R"({"version":"1.0","parameters":{)" + parameters + R"(},"rules":[)" + rules + "]}";
}

// The conditions argument is the inside of an array, but endpoint is a whole JSON value with its
// own braces, so an endpoint without members is passed as "{}". Leaving the braces out makes the
// text invalid JSON, and a failure case would then log the JSON message and not the one it is
// after.
std::string endpointRule(const std::string& conditions, const std::string& endpoint)
{
    return R"({"type":"endpoint","conditions":[)" + conditions + R"(],"endpoint":)" + endpoint + "}";
}

const std::string kIsSetRegion = R"({"fn":"isSet","argv":[{"ref":"Region"}]})";

TEST(SdkutilsLibrary, ErrorTableAsRegistered)
{
    // This test has no fixture, so it starts the library itself. Without a start the codes and
    // subjects are not registered and the lookups answer with their "Unknown" texts.
    kiv_sdkutils_library_init(kiv_default_allocator());
    struct Row
    {
        // The codes are written as plain numbers so that an enumerator inserted or moved in the
        // header shows up here. With the enumerator names, the expectation would move along with
        // the mistake.
        int code;
        // The debug text is the library name, a colon, the enumerator's name, a comma and the
        // description. kiv_error_str, used in the next test, gives the description alone.
        const char* debug;
    } rows[] = {
        {15360, "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_GENERAL, General error in SDK Utility library"},
        {15361, "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_PARSE_FATAL, Parser encountered a fatal error"},
        {15362, "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_PARSE_RECOVERABLE, Parser encountered an error, but recovered"},
        {15363, "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_RULESET, Ruleset version not supported"},
        {15364, "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED, Ruleset parsing failed"},
        {15365,
         "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_INIT_FAILED, Endpoints eval failed to initialize"},
        {15366, "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED, Unexpected eval error"},
        {15367, "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_ENDPOINTS_EMPTY_RULESET, Ruleset has no rules"},
        {15368, "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_ENDPOINTS_RULESET_EXHAUSTED, Ruleset was exhausted before "
                "finding a matching rule"},
        {15369, "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_PARTITIONS_UNSUPPORTED, Partitions version not supported."},
        {15370, "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED, Partitions parsing failed."},
        {15371, "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_REGEX, Unsupported regex feature."},
        {15372, "kiv-c-sdkutils: KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH, Text does not match specified regex"},
        {15373, "Unknown Error Code"}, // past the table
    };
    // The loop also looks up 15373, which is 15360 + 13 and so the first code behind the
    // registered ones. It checks that the table ends where it should.
    for (const Row& row : rows)
        EXPECT_STREQ(kiv_error_debug_str(row.code), row.debug) << row.code;
    // Counts registered entries, not rows: 15360 to 15372 are 13 codes, while rows has a
    // fourteenth line for the unknown one. A new error code needs a new row, a shifted last row
    // and a new count here.
    EXPECT_EQ(kiv_sdkutils_error_info_list()->count, 13u);

    // The position in this array is the offset from 15360. Offsets 4, 5 and 6 share one name, and
    // offset 7, subject 15367, is the first without an entry.
    const char* subjects[] = {"SDKUtils",     "KIVProfile",   "KIVEndpointsParsing", "KIVEndpointsResolution",
                              "KIVEndpoints", "KIVEndpoints", "KIVEndpoints",        "Unknown"};
    for (unsigned i = 0; i < sizeof(subjects) / sizeof(subjects[0]); ++i)
        EXPECT_STREQ(kiv_log_subject_name(15360 + i), subjects[i]) << 15360 + i;
    // The name of subject 5 is the same as that of its neighbours 4 and 6, so only the description
    // shows that the entries have not been swapped.
    EXPECT_STREQ(kiv_sdkutils_log_subject_info_list()->subject_list[5].subject_description,
                 "Subject for KIV Partitions parsing");
    // Balances the start at the top. A start left open here would keep the codes registered, and
    // the counting test below would find them still known where it expects "Unknown Error Code",
    // if it ran later in the same process.
    kiv_sdkutils_library_clean_up();
}

// Unlike the runtime's other libraries, this one counts its starts: the codes stay until the last clean-up.
TEST(SdkutilsLibrary, StartsAreCounted)
{
    // The steps below assume that the count is zero on entry. Two starts raise it to 2, the first
    // clean-up lowers it to 1 and the second to 0.
    kiv_sdkutils_library_init(kiv_default_allocator());
    kiv_sdkutils_library_init(kiv_default_allocator());
    // The count goes from 2 to 1, so nothing may be unregistered yet. The three checks that follow
    // look at one entry each of the error list, the subject list and the function-name table.
    kiv_sdkutils_library_clean_up();
    EXPECT_STREQ(kiv_error_str(KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED), "Ruleset parsing failed");
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_SDKUTILS_ENDPOINTS_PARSING), "KIVEndpointsParsing");
    // KIV_ENDPOINTS_FN_LAST is the answer for a name that is not found, so any other value means
    // that the name table is still there.
    EXPECT_NE(kiv_endpoints_function_kind_from_name(cursorOf("isSet")), size_t{KIV_ENDPOINTS_FN_LAST});
    // The count reaches zero here, and the same two lookups that worked a moment ago must now give
    // the unknown texts.
    kiv_sdkutils_library_clean_up();
    EXPECT_STREQ(kiv_error_str(KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED), "Unknown Error Code");
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_SDKUTILS_ENDPOINTS_PARSING), "Unknown");
    kiv_sdkutils_library_clean_up(); // one too many: nothing to undo, and the count stays at zero
    EXPECT_STREQ(kiv_error_str(KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED), "Unknown Error Code");
    kiv_sdkutils_library_init(kiv_default_allocator()); // so the next start is a first start again
    // Had the surplus clean-up taken the count to -1, the start above would have raised it to 0
    // and not to 1, and would not have counted as a first start. The description coming back shows
    // that it did.
    EXPECT_STREQ(kiv_error_str(KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED), "Ruleset parsing failed");
    kiv_sdkutils_library_clean_up();
}

// The base fixture supplies alloc() and the logger, whose collected lines the tests compare with
// the expected messages.
class RulesetParser : public SdkutilsTest
{
protected:
    // Returns null when the text is refused. Otherwise the caller holds one reference and must
    // give it back with kiv_endpoints_ruleset_release.
    kiv_endpoints_ruleset* parse(const std::string& text)
    {
        return kiv_endpoints_ruleset_new_from_string(alloc(), cursorOf(text));
    }
};

// The tail every failure inside a top-level rule ends with.
const std::vector<std::string> kRulesTail = {"Failed to iterate through array.", "Failed to extract rules."};
// ... and inside a rule's conditions.
const std::vector<std::string> kConditionTail = {"Failed to iterate through array.", "Failed to extract conditions.",
                                                 "Failed to iterate through array.", "Failed to extract rules."};
// These two lines alone are the expected log when "parameters" is an array: the iteration fails
// before any single parameter is looked at, so no deeper message comes first.
const std::vector<std::string> kParameterTail = {"Failed to iterate through member fields.",
                                                 "Failed to extract parameters."};
// The endpoint message followed by the two lines of kRulesTail. An endpoint rule with no
// "endpoint" member logs exactly this, and faults inside the endpoint put their own messages in
// front.
const std::vector<std::string> kEndpointTail = {"Failed to extract endpoint rule data.",
                                                "Failed to iterate through array.", "Failed to extract rules."};

// Puts the deeper messages before the tail, matching the innermost-first order of the log. The
// head is taken by value so that it can be extended and returned. Both operand types belong to
// std, so argument-dependent lookup would not find this operator; it is found because the tests
// using it sit in the same namespace. The callers spell out the vector type because a bare braced
// list cannot be an operand of +.
std::vector<std::string> operator+(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The parameter is always called Region, and body is the inside of its definition. An empty body
// gives a definition with no members, which is how the missing type is provoked.
std::string parameter(const std::string& body)
{
    return R"("Region":{)" + body + "}";
}

// Builds a rule set with no parameters and a single endpoint rule without conditions. The body is
// the inside of the endpoint object, so an empty body means an endpoint with no members.
// References in the body name undeclared parameters, which the parser accepts: it does not check
// them against the parameter list.
std::string endpoint(const std::string& body)
{
    return ruleSet("", endpointRule("", "{" + body + "}"));
}

// Every message of the parser that a text can provoke. Two cannot be: "Failed to add parameter." and "Failed to
// extract properties." need an allocation or a print to fail, which the runtime never reports.
TEST_F(RulesetParser, EveryFailureWithItsMessages)
{
    // Used for all failures except those of the version and the service id, including text that is
    // not JSON at all.
    constexpr int kParse = KIV_ERROR_SDKUTILS_ENDPOINTS_PARSE_FAILED;
    // Raised for a missing or non-string version and also for a service id that is not a string,
    // although the latter has nothing to do with the version.
    constexpr int kUnsupported = KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_RULESET;
    struct Case
    {
        // Printed with each failed expectation, since the cases share one loop and the line of the
        // assertion does not tell them apart.
        const char* what;
        // The cases aim at one fault each, with the rest of the text well formed up to that point.
        // The parser stops at the first fault it meets, so a second one later in the text would go
        // unnoticed.
        std::string text;
        int error;
        // The full log in order, deepest message first. For a number as "ref" in an argument, the
        // reference fails, then the expression type, the expression, the iteration over argv, argv
        // itself and the function, six lines, and then the four of kConditionTail. An argument
        // nested in an array adds three more: the inner iteration, the array value and its
        // expression type.
        std::vector<std::string> messages;
    } cases[] = {
        {"not JSON", "{", kParse, {"Failed to parse provided string as json."}},
        {"no version", R"({"parameters":{},"rules":[]})", kUnsupported, {"Failed to extract version."}},
        {"member names match exactly",
         R"({"Version":"1.0","parameters":{},"rules":[]})",
         kUnsupported,
         {"Failed to extract version."}},
        {"version as a number",
         R"({"version":1.1,"parameters":{},"rules":[]})",
         kUnsupported,
         {"Failed to extract version."}},
        {"service id as a number",
         R"({"version":"1.0","serviceId":5,"parameters":{},"rules":[]})",
         kUnsupported,
         {"Failed to extract serviceId."}},
        {"no parameters", R"({"version":"1.0","rules":[]})", kParse, {"Failed to extract parameters."}},
        {"parameters as an array", R"({"version":"1.0","parameters":[],"rules":[]})", kParse, kParameterTail},
        {"parameter without type", ruleSet(parameter(""), ""), kParse,
         std::vector<std::string>{"Failed to extract parameter type."} + kParameterTail},
        {"parameter of an unknown type", ruleSet(parameter(R"("type":"int")"), ""), kParse,
         std::vector<std::string>{"Unexpected type for parameter."} + kParameterTail},
        {"parameter documentation as a number", ruleSet(parameter(R"("type":"string","documentation":1)"), ""), kParse,
         std::vector<std::string>{"Failed to extract parameter documentation."} + kParameterTail},
        {"built-in name as a boolean", ruleSet(parameter(R"("type":"string","builtIn":true)"), ""), kParse,
         std::vector<std::string>{"Unexpected type for built-in parameter field."} + kParameterTail},
        {"required as a string", ruleSet(parameter(R"("type":"string","required":"yes")"), ""), kParse,
         std::vector<std::string>{"Unexpected type for required parameter field."} + kParameterTail},
        {"string default as a boolean", ruleSet(parameter(R"("type":"string","default":true)"), ""), kParse,
         std::vector<std::string>{"Unexpected type for default parameter value."} + kParameterTail},
        {"string-array default holding a number", ruleSet(parameter(R"("type":"stringArray","default":["a",1])"), ""),
         kParse,
         std::vector<std::string>{
             "Unexpected type for default parameter value. String array parameter must have string elements"} +
             kParameterTail},
        {"string-array default as a string", ruleSet(parameter(R"("type":"stringArray","default":"a")"), ""), kParse,
         std::vector<std::string>{"Unexpected type for default parameter value."} + kParameterTail},
        {"deprecation message as a number", ruleSet(parameter(R"("type":"string","deprecated":{"message":1})"), ""),
         kParse, std::vector<std::string>{"Unexpected value for deprecated message."} + kParameterTail},
        {"deprecation date as a boolean",
         ruleSet(parameter(R"("type":"string","deprecated":{"message":"m","since":false})"), ""), kParse,
         std::vector<std::string>{"Unexpected value for deprecated since."} + kParameterTail},
        {"rules as an object",
         R"({"version":"1.0","parameters":{},"rules":{}})",
         kParse,
         {"Unexpected type for rules node."}},
        {"no rules", R"({"version":"1.0","parameters":{}})", kParse, {"Unexpected type for rules node."}},
        {"rule without type", ruleSet("", R"({"conditions":[]})"), kParse,
         std::vector<std::string>{"Failed to extract rule type."} + kRulesTail},
        {"rule of an unknown type", ruleSet("", R"({"type":"redirect","conditions":[]})"), kParse,
         std::vector<std::string>{"Unexpected rule type."} + kRulesTail},
        {"rule without conditions", ruleSet("", R"({"type":"error","error":"e"})"), kParse,
         std::vector<std::string>{"Conditions node missing."} + kRulesTail},
        {"condition that is no object", ruleSet("", endpointRule("5", "{}")), kParse,
         std::vector<std::string>{"Node is not a function.", "Failed to parse function."} + kConditionTail},
        {"function name as a number", ruleSet("", endpointRule(R"({"fn":5,"argv":[]})", "{}")), kParse,
         std::vector<std::string>{"Failed to extract fn name.", "Failed to parse function."} + kConditionTail},
        {"unknown function", ruleSet("", endpointRule(R"({"fn":"isUnset","argv":[]})", "{}")), kParse,
         std::vector<std::string>{"Could not map function name to function type: isUnset",
                                  "Failed to parse function."} +
             kConditionTail},
        {"function without argv", ruleSet("", endpointRule(R"({"fn":"isSet"})", "{}")), kParse,
         std::vector<std::string>{"No argv or unexpected type.", "Failed to parse function."} + kConditionTail},
        {"reference to a number", ruleSet("", endpointRule(R"({"fn":"isSet","argv":[{"ref":5}]})", "{}")), kParse,
         std::vector<std::string>{"Failed to parse ref.", "Failed to parse expr type", "Failed to parse expr.",
                                  "Failed to iterate through array.", "Failed to parse argv.",
                                  "Failed to parse function."} +
             kConditionTail},
        {"bad element of an array argument",
         ruleSet("", endpointRule(R"({"fn":"isSet","argv":[["a",{"ref":5}]]})", "{}")), kParse,
         std::vector<std::string>{
             "Failed to parse ref.", "Failed to parse expr type", "Failed to iterate through array.",
             "Failed to parse array value type.", "Failed to parse expr type", "Failed to parse expr.",
             "Failed to iterate through array.", "Failed to parse argv.", "Failed to parse function."} +
             kConditionTail},
        {"null argument", ruleSet("", endpointRule(R"({"fn":"isSet","argv":[null]})", "{}")), kParse,
         std::vector<std::string>{"Node is not a function.", "Failed to parse expr type", "Failed to parse expr.",
                                  "Failed to iterate through array.", "Failed to parse argv.",
                                  "Failed to parse function."} +
             kConditionTail},
        {"assign as a number",
         ruleSet("", endpointRule(R"({"fn":"isSet","argv":[{"ref":"Region"}],"assign":5})", "{}")), kParse,
         std::vector<std::string>{"Unexpected value for assign."} + kConditionTail},
        {"endpoint rule without endpoint", ruleSet("", R"({"type":"endpoint","conditions":[]})"), kParse,
         kEndpointTail},
        {"url referring to a number", endpoint(R"("url":{"ref":5})"), kParse,
         std::vector<std::string>{"Failed to parse reference."} + kEndpointTail},
        {"url calling an unknown function", endpoint(R"("url":{"fn":"nope","argv":[]})"), kParse,
         std::vector<std::string>{"Could not map function name to function type: nope", "Failed to function."} +
             kEndpointTail},
        {"header value that is no array", endpoint(R"("headers":{"x-a":"a"})"), kParse,
         std::vector<std::string>{"Unexpected format for header value.", "Failed to iterate through member fields.",
                                  "Failed to extract headers."} +
             kEndpointTail},
        {"bad header element", endpoint(R"("headers":{"x-a":["a",{"ref":5}]})"), kParse,
         std::vector<std::string>{"Failed to parse ref.", "Failed to parse expr type",
                                  "Unexpected format for header element.", "Failed to iterate through member fields.",
                                  "Failed to extract headers."} +
             kEndpointTail},
        {"headers as an array", endpoint(R"("headers":[])"), kParse,
         std::vector<std::string>{"Failed to iterate through member fields.", "Failed to extract headers."} +
             kEndpointTail},
        {"error rule without error", ruleSet("", R"({"type":"error","conditions":[]})"), kParse,
         std::vector<std::string>{"Failed to extract error rule data."} + kRulesTail},
        {"error calling a function without argv",
         ruleSet("", R"({"type":"error","conditions":[],"error":{"fn":"isSet"}})"), kParse,
         std::vector<std::string>{"No argv or unexpected type.", "Failed to parse error rule.",
                                  "Failed to extract error rule data."} +
             kRulesTail},
        {"error referring to a number", ruleSet("", R"({"type":"error","conditions":[],"error":{"ref":true}})"), kParse,
         std::vector<std::string>{"Failed to parse reference.", "Failed to parse error rule.",
                                  "Failed to extract error rule data."} +
             kRulesTail},
        {"tree without rules", ruleSet("", R"({"type":"tree","conditions":[]})"), kParse,
         std::vector<std::string>{"Rules node is missing or unexpected type.", "Failed to extract tree rule data."} +
             kRulesTail},
        {"bad condition inside a tree",
         ruleSet("", R"({"type":"tree","conditions":[],"rules":[)" +
                         endpointRule(R"({"fn":"isSet","argv":[{"ref":"Region"}],"assign":5})", "{}") + "]}"),
         kParse,
         {"Unexpected value for assign.", "Failed to iterate through array.", "Failed to extract conditions.",
          "Failed to iterate through array.", "Failed to parse rules.", "Failed to extract tree rule data.",
          "Failed to iterate through array.", "Failed to extract rules."}},
        {"rule documentation as a number",
         ruleSet("", R"({"type":"error","conditions":[],"error":"e","documentation":5})"), kParse,
         std::vector<std::string>{"Failed to extract parameter documentation."} + kRulesTail},
    };
    for (const Case& c : cases)
    {
        // The logger keeps lines from earlier cases. Without this the comparison below would see
        // the messages of all the cases so far.
        logger.lines.clear();
        // Neighbouring cases mostly expect the same code, so one left over from the case before
        // could hide a parse that returns null without raising an error.
        kiv_reset_error();
        // Null is the only result allowed here, so there is no rule set to release in this loop.
        EXPECT_EQ(parse(c.text), nullptr) << c.what;
        EXPECT_EQ(kiv_last_error(), c.error) << c.what;
        // Compares the whole vectors, so a missing, additional or reordered line fails as well as
        // a changed text. The JSON is printed too, because most texts are put together by the
        // helpers and cannot be read off the table directly.
        EXPECT_EQ(logger.lines, logLines(KIV_LS_SDKUTILS_ENDPOINTS_PARSING, c.messages)) << c.what << "\n" << c.text;
    }
}

// Returns a pointer into the rule set, valid until the last reference is released, or null when no
// parameter has that name.
const kiv_endpoints_parameter* findParameter(const kiv_endpoints_ruleset* ruleset, const std::string& name)
{
    // The table is keyed by pointers to byte cursors, so the search needs the address of a cursor
    // and not of the string. This local one is needed only for the duration of the call.
    kiv_byte_cursor key = cursorOf(name);
    // Whether the name was found is read from this pointer afterwards and not from the result of
    // the call.
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(&ruleset->param_name_to_ptr, &key, &element);
    return element != nullptr ? static_cast<const kiv_endpoints_parameter*>(element->value) : nullptr;
}

// Needs a rule set with at least one rule. The cases with an empty rules array must not call it.
// The pointer belongs to the rule set and ends with it.
const kiv_endpoints_rule* firstRule(const kiv_endpoints_ruleset* ruleset)
{
    return itemAt<kiv_endpoints_rule>(&ruleset->rules, 0);
}

TEST_F(RulesetParser, AcceptedForms)
{
    // The texts here must parse without logging anything, and the check then looks at what was
    // stored.
    struct Case
    {
        const char* what;
        std::string text;
        // Called while the test still holds its reference. The rule set is released right after,
        // so a check must not keep pointers into it.
        std::function<void(const kiv_endpoints_ruleset*)> check;
    } cases[] = {
        {"type names in any letter case",
         ruleSet(R"("A":{"type":"String"},"B":{"type":"Boolean","required":true,"default":false},)"
                 R"("C":{"type":"STRINGARRAY","default":["x","y"]})",
                 R"({"type":"Endpoint","conditions":[],"endpoint":{}})"),
         [](const kiv_endpoints_ruleset* r)
         {
             // The text says "String" with a capital. Only type names are matched loosely: a
             // member called "Version" is refused among the failures, and the function name
             // "IsSet" is not found.
             EXPECT_EQ(findParameter(r, "A")->type, KIV_ENDPOINTS_PARAMETER_STRING);
             const kiv_endpoints_parameter* b = findParameter(r, "B");
             EXPECT_EQ(b->type, KIV_ENDPOINTS_PARAMETER_BOOLEAN);
             // The default given is false, so the value alone could not show that there was one.
             // The separate flag does, which lets "default is false" differ from "no default".
             EXPECT_TRUE(b->is_required && b->has_default_value);
             // The type tells which member of the value union-style field v may be read, so it is
             // checked before the contents.
             EXPECT_EQ(b->default_value.type, KIV_ENDPOINTS_VALUE_BOOLEAN);
             const kiv_endpoints_parameter* c = findParameter(r, "C");
             EXPECT_EQ(c->default_value.type, KIV_ENDPOINTS_VALUE_ARRAY);
             // The array is read through v.array, which is meaningful only because the line before
             // found the array type. The two elements are "x" and "y".
             EXPECT_EQ(kiv_array_list_length(&c->default_value.v.array), 2u);
             // Rule types follow the same loose matching: the text says "Endpoint".
             EXPECT_EQ(firstRule(r)->type, KIV_ENDPOINTS_RULE_ENDPOINT);
         }},
        {"a repeated parameter: the last one wins",
         ruleSet(R"("Region":{"type":"string"},"Region":{"type":"boolean","builtIn":"KIV::Region"})", ""),
         [](const kiv_endpoints_ruleset* r)
         {
             // The JSON holds the name twice, but the table keeps one entry. The type and the
             // built-in name below come from the second definition, so it has replaced the first.
             EXPECT_EQ(kiv_hash_table_get_entry_count(&r->param_name_to_ptr), 1u);
             EXPECT_EQ(findParameter(r, "Region")->type, KIV_ENDPOINTS_PARAMETER_BOOLEAN);
             EXPECT_EQ(textOf(findParameter(r, "Region")->built_in), "KIV::Region");
         }},
        {"service id, documentation and deprecation are stored; unknown members are ignored",
         R"({"version":"9","serviceId":"vrel","extra":1,"parameters":{"R":{"type":"string","documentation":"d",)"
         R"("deprecated":{"message":"m","since":"s"}}},"rules":[]})",
         [](const kiv_endpoints_ruleset* r)
         {
             // The version is kept as text and "9" is accepted by the parser, while the number 1.1
             // is refused among the failures. What matters here is that it is a string.
             EXPECT_EQ(textOf(r->version), "9");
             EXPECT_EQ(textOf(r->service_id), "vrel");
             const kiv_endpoints_parameter* p = findParameter(r, "R");
             EXPECT_EQ(textOf(p->documentation), "d");
             EXPECT_EQ(textOf(p->deprecated_message), "m");
             EXPECT_EQ(textOf(p->deprecated_since), "s");
             // An empty rules array is a valid rule set with nothing in it. Only a missing member
             // or one that is no array is a parse failure.
             EXPECT_EQ(kiv_array_list_length(&r->rules), 0u);
         }},
        {"an endpoint without url resolves to the empty template", endpoint(""),
         [](const kiv_endpoints_ruleset* r)
         {
             // The helper endpoint() writes an endpoint rule, so this is the part of rule_data
             // that the parser fills in.
             const kiv_endpoints_rule_data_endpoint& e = firstRule(r)->rule_data.endpoint;
             // A missing url becomes a string expression of length zero, so code that resolves the
             // rule finds an ordinary expression and needs no special case.
             EXPECT_EQ(e.url.type, KIV_ENDPOINTS_EXPR_STRING);
             EXPECT_EQ(e.url.e.template_string.len, 0u);
             EXPECT_EQ(e.properties.len, 0u);
             EXPECT_EQ(kiv_hash_table_get_entry_count(&e.headers), 0u);
         }},
        {"a url reference; properties kept as compact JSON; headers by name",
         endpoint(R"("url":{"ref":"Endpoint"},"properties":{ "a" : [ 1, "x" ] },"headers":{"x-a":["1","{R}"]})"),
         [](const kiv_endpoints_ruleset* r)
         {
             const kiv_endpoints_rule_data_endpoint& e = firstRule(r)->rule_data.endpoint;
             EXPECT_EQ(e.url.type, KIV_ENDPOINTS_EXPR_REFERENCE);
             EXPECT_EQ(textOf(e.url.e.reference), "Endpoint");
             // The source has blanks around the braces, the colon and the brackets, and the stored
             // text has none: the properties are printed again from the parsed JSON, not copied
             // from the input.
             EXPECT_EQ(textOf(e.properties), R"({"a":[1,"x"]})");
             // Counts header names and not values: "x-a" has two values, "1" and "{R}", and is
             // still one entry.
             EXPECT_EQ(kiv_hash_table_get_entry_count(&e.headers), 1u);
         }},
        {"expressions of every kind",
         ruleSet("", endpointRule(R"({"fn":"substring","argv":["t",1,false,[true,{"ref":"R"}]],"assign":"s"})",
                                  R"({"url":{"fn":"uriEncode","argv":["x"]}})")),
         [](const kiv_endpoints_ruleset* r)
         {
             const auto* condition = itemAt<kiv_endpoints_condition>(&firstRule(r)->conditions, 0);
             EXPECT_EQ(textOf(condition->assign), "s");
             const kiv_endpoints_function& f = condition->expr.e.function;
             // A function is stored as its index in the function table, not as its name, hence the
             // cast of the enumerator to size_t.
             EXPECT_EQ(f.fn, size_t{KIV_ENDPOINTS_FN_SUBSTRING});
             kiv_endpoints_expr_type kinds[4];
             // The call has four arguments, of kinds that substring would not accept when run. The
             // parser checks neither their number nor their types; that happens when the function
             // is resolved.
             for (size_t i = 0; i < 4; ++i)
             {
                 kinds[i] = itemAt<kiv_endpoints_expr>(&f.argv, i)->type;
             }
             EXPECT_EQ(kinds[0], KIV_ENDPOINTS_EXPR_STRING);
             EXPECT_EQ(kinds[1], KIV_ENDPOINTS_EXPR_NUMBER);
             EXPECT_EQ(kinds[2], KIV_ENDPOINTS_EXPR_BOOLEAN);
             // The fourth argument is itself a list, [true, a reference], and is stored as one
             // array expression, so argv has four elements and not five.
             EXPECT_EQ(kinds[3], KIV_ENDPOINTS_EXPR_ARRAY);
             EXPECT_EQ(firstRule(r)->rule_data.endpoint.url.type, KIV_ENDPOINTS_EXPR_FUNCTION);
         }},
        {"trees nest",
         ruleSet("", R"({"type":"tree","conditions":[],"rules":[{"type":"tree","conditions":[],)"
                     R"("rules":[{"type":"error","conditions":[],"error":"deep"}]}]})"),
         [](const kiv_endpoints_ruleset* r)
         {
             const kiv_endpoints_rule* outer = firstRule(r);
             // A tree keeps its own list of rules in the same element type as the top level, so
             // the same accessor works at each depth.
             const auto* inner = itemAt<kiv_endpoints_rule>(&outer->rule_data.tree.rules, 0);
             EXPECT_EQ(inner->type, KIV_ENDPOINTS_RULE_TREE);
             EXPECT_EQ(kiv_array_list_length(&inner->rule_data.tree.rules), 1u);
         }},
    };
    for (const Case& c : cases)
    {
        kiv_endpoints_ruleset* ruleset = parse(c.text);
        // Stops the test at a null result, because the check below reads through the pointer.
        ASSERT_NE(ruleset, nullptr) << c.what << "\n" << c.text;
        c.check(ruleset);
        // The parse gave one reference, so this release is the last one and the rule set is gone
        // afterwards.
        EXPECT_EQ(kiv_endpoints_ruleset_release(ruleset), nullptr);
    }
    // The log is not cleared between the cases, so this one comparison covers all of them. An
    // accepted text must not leave even a warning.
    EXPECT_EQ(logger.lines, std::vector<std::string>{});
}

// Each name of the function table maps to its own index; the parser knows a function by the hash of its name.
TEST_F(RulesetParser, FunctionNamesInTableOrder)
{
    // The order is part of the expectation: the position of a name here is the index the lookup
    // must return, so "isSet" is 0 and "parseURL" is 7. A new function has to be added at its
    // place in the enumeration.
    const char* names[] = {"isSet",         "not",          "getAttr",
                           "substring",     "stringEquals", "booleanEquals",
                           "uriEncode",     "parseURL",     "isValidHostLabel",
                           "kiv.partition", "kiv.parseQox", "kiv.isVirtualHostableBlobraBucket"};
    for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
        EXPECT_EQ(kiv_endpoints_function_kind_from_name(cursorOf(names[i])), i) << names[i];
    // A different letter case is a different name, and an unknown name gives the end marker and
    // not an error.
    EXPECT_EQ(kiv_endpoints_function_kind_from_name(cursorOf("IsSet")), size_t{KIV_ENDPOINTS_FN_LAST});
}

TEST_F(RulesetParser, ReferencesKeepTheRuleSet)
{
    // The text is a temporary that is gone once this statement ends. The template read further
    // down must therefore live in the rule set and not in the input.
    kiv_endpoints_ruleset* ruleset = parse(endpoint(R"("url":"https://{Region}.test")"));
    ASSERT_NE(ruleset, nullptr);
    // Acquiring returns the same pointer and raises the count from 1 to 2. It makes no copy.
    EXPECT_EQ(kiv_endpoints_ruleset_acquire(ruleset), ruleset);
    kiv_endpoints_ruleset_release(ruleset);
    // One of the two references has been given back, so the rule set must still be readable. The
    // placeholder is kept as written: it is filled in when the rule is resolved, not by the
    // parser.
    EXPECT_EQ(textOf(firstRule(ruleset)->rule_data.endpoint.url.e.template_string), "https://{Region}.test");
    kiv_endpoints_ruleset_release(ruleset);
    // Both calls accept null and return null, so clean-up code need not test its pointers first.
    EXPECT_EQ(kiv_endpoints_ruleset_acquire(nullptr), nullptr);
    EXPECT_EQ(kiv_endpoints_ruleset_release(nullptr), nullptr);
}
} // namespace
} // namespace RulesetParserCases
