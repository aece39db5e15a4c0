// The twelve standard functions, one table each, called the way a condition calls them; and the text utilities
// behind them (host labels, resource names, the path normaliser).
#include "kiv-c-sdkutils/SdkutilsTestSupport.h"

#include "kiv-c-sdkutils/endpoints_util.h"

namespace
{
// The hash table hands its values to the destructor as void pointers, so this converts the pointer
// to the type the library's function takes.
void destroyScopeValue(void* value)
{
    kiv_endpoints_scope_value_destroy(static_cast<kiv_endpoints_scope_value*>(value));
}

// Each test sends its table through check, which builds the JSON of a call, and call, which parses
// and resolves it. Arguments therefore take the same way through the parser as in a real rule set.
class StandardFunctions : public SdkutilsTest
{
protected:
    // The value of one function call (a JSON function object), with the scope holding the string variables
    // Region = "kv-east-1", Empty = "" and Flag = true, Tags = ["a", "b"]; "FAILED" when the call fails.
    std::string call(const std::string& function, const char* partitions_text = kTestPartitions)
    {
        // The function becomes the only condition of the only rule, which is where it is picked up
        // again below. The endpoint is empty because the rule itself is never resolved.
        std::string text = R"({"version":"1","parameters":{},"rules":[{"type":"endpoint","conditions":[)" + function +
                           R"(],"endpoint":{}}]})";
        kiv_endpoints_ruleset* ruleset = kiv_endpoints_ruleset_new_from_string(alloc(), cursorOf(text));
        kiv_partitions_config* partitions = kiv_partitions_config_new_from_string(alloc(), cursorOf(partitions_text));
        // Either text may be the one that failed, so both results are released. The answer
        // "UNPARSED" differs from "FAILED", so a mistyped test text cannot pass as an expected
        // failure of the function.
        if (ruleset == nullptr || partitions == nullptr)
        {
            ADD_FAILURE() << "does not parse: " << function;
            kiv_endpoints_ruleset_release(ruleset);
            kiv_partitions_config_release(partitions);
            return "UNPARSED";
        }
        kiv_endpoints_request_context* context =
            contextOf({str("Region", "kv-east-1"), str("Empty", ""), flag("Flag", true), list("Tags", {"a", "b"})});
        kiv_endpoints_resolution_scope scope;
        // Clears the fields of the scope that are not set here, so that the resolver does not read
        // leftovers from the stack.
        memset(&scope, 0, sizeof(scope));
        // The scope only points to the partitions. They are released at the end, after the last
        // use of the scope.
        scope.partitions = partitions;
        // The key destructor is null because a key is the address of the name inside its own value
        // and goes away with it. Only the values are destroyed by the table.
        kiv_hash_table_init(&scope.values, alloc(), 0, kiv_hash_byte_cursor_ptr, kiv_endpoints_byte_cursor_eq, nullptr,
                            destroyScopeValue);
        for (kiv_hash_iter iter = kiv_hash_iter_begin(&context->values); !kiv_hash_iter_done(&iter);
             kiv_hash_iter_next(&iter))
        {
            const auto* from = static_cast<const kiv_endpoints_scope_value*>(iter.element.value);
            kiv_endpoints_scope_value* copy = kiv_endpoints_scope_value_new(alloc(), from->name.cur);
            // The scope gets values of its own. The table and the context are cleaned up
            // separately below, and sharing the contents would release them twice.
            EXPECT_EQ(kiv_endpoints_deep_copy_parameter_value(alloc(), &from->value, &copy->value), KIV_OP_SUCCESS);
            // The key has to point into the copy and not into the context's entry, so that it
            // lives as long as the value stored beside it.
            kiv_hash_table_put(&scope.values, &copy->name.cur, copy, nullptr);
        }

        const kiv_endpoints_rule* rule = itemAt<kiv_endpoints_rule>(&ruleset->rules, 0);
        const kiv_endpoints_condition* condition = itemAt<kiv_endpoints_condition>(&rule->conditions, 0);
        kiv_endpoints_value value;
        // Parsing and setting up are over, so an error seen after this point comes from resolving
        // the function. The URL test relies on it when it expects no error at all.
        kiv_reset_error();
        // The value is turned into text at once, because the result has to outlive the value, the
        // scope and the rule set, all of which are released before returning.
        std::string result = kiv_endpoints_expr_resolve(alloc(), &condition->expr, &scope, &value) == KIV_OP_SUCCESS
                                 ? describeValue(value)
                                 : "FAILED";
        if (result == "FAILED")
        {
            // Whatever the function and the reason, a failed call must end with this one code. The
            // reasons differ only in the log.
            EXPECT_EQ(kiv_last_error(), KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED) << function;
        }
        // Runs after a failure too, so the resolver has to leave the value in a state that can be
        // cleaned up. The order goes from the users to what they refer to: the value first, then
        // the scope, and the rule set and partitions last.
        kiv_endpoints_value_clean_up(&value);
        kiv_hash_table_clean_up(&scope.values);
        kiv_endpoints_request_context_release(context);
        kiv_endpoints_ruleset_release(ruleset);
        kiv_partitions_config_release(partitions);
        return result;
    }

    struct Case
    {
        std::string argv; // the JSON text of the argument list, without its brackets
        // The form written by describeValue: a prefix for the kind, "s:" string, "b:" boolean,
        // "a:" array, "o:" object, and "none" for a call that succeeds without a value. "FAILED"
        // is the different outcome of a call that goes wrong.
        std::string expected;
        const char* message = nullptr; // the first line logged, when there is one to check
    };

    void check(const char* name, const std::vector<Case>& cases, const char* partitions_text = kTestPartitions)
    {
        for (const Case& c : cases)
        {
            // Makes the first line looked at below the first one of this call.
            logger.lines.clear();
            // For the name "not" and the arguments true this gives {"fn":"not","argv":[true]}. An
            // empty argument text gives an empty list, which is how a call without arguments is
            // tested.
            std::string function = std::string(R"({"fn":")") + name + R"(","argv":[)" + c.argv + "]}";
            EXPECT_EQ(call(function, partitions_text), c.expected) << function;
            if (c.message != nullptr)
            {
                // Taking the first element of an empty vector is undefined, so the check must stop
                // here. The assertion leaves only this helper, and the test goes on with its next
                // table.
                ASSERT_FALSE(logger.lines.empty()) << function;
                // The innermost message is logged first and names the actual cause. The lines that
                // the callers add after it are not compared.
                EXPECT_EQ(logger.lines.front(), logLine(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, c.message)) << function;
            }
        }
    }
};

TEST_F(StandardFunctions, IsSetAndNot)
{
    // A reference to an unset variable yields no value and counts as not set, while an empty
    // string is a value and counts as set. One argument is required, so both none and two fail.
    check("isSet", {
                       {R"({"ref":"Region"})", "b:true"},
                       {R"({"ref":"Empty"})", "b:true"},
                       {R"({"ref":"Unset"})", "b:false"},
                       {R"("literal")", "b:true"},
                       {R"("{Unset}")", "FAILED"}, // a template of an unset variable fails, it is not false
                       {R"({"ref":"Region"},{"ref":"Region"})", "FAILED", "Failed to resolve args for isSet."},
                       {"", "FAILED", "Failed to resolve args for isSet."},
                   });
    // The type numbers in the messages can be read off the cases: 1 is no value, 2 a string, 3 a
    // boolean and 5 a number. The string "true" is not converted, and an unset variable does not
    // pass for false.
    check("not", {
                     {"true", "b:false"},
                     {R"({"ref":"Flag"})", "b:false"},
                     {R"({"fn":"isSet","argv":[{"ref":"Unset"}]})", "b:true"},
                     {R"("true")", "FAILED", "Unexpected arg type actual: 2 expected 3."},
                     {R"({"ref":"Unset"})", "FAILED", "Unexpected arg type actual: 1 expected 3."},
                 });
}

TEST_F(StandardFunctions, GetAttr)
{
    // The text of a nested call, used as the first argument, so that getAttr gets an object to
    // look into.
    const std::string partition = R"({"fn":"kiv.partition","argv":["kv-east-1"]})";
    // A path is a member name for an object and "[n]" for an array, counted from 0. The two miss
    // differently: index 2 of a two-element array gives no value, while an unknown member name is
    // a failure.
    check("getAttr", {
                         {partition + R"(,"dnsSuffix")", "s:kiv.test"},
                         {partition + R"(,"supportsFIPS")", "b:true"},
                         {partition + R"(,"nope")", "FAILED", "Invalid path. nope."},
                         {R"({"ref":"Tags"},"[1]")", "s:b"},
                         {R"({"ref":"Tags"},"[2]")", "none"},
                         {R"({"ref":"Tags"},"1")", "FAILED", "Could not parse index from template string."},
                         {R"(["x",["y"]],"[1]")", "a:[s:y]"}, // an element of an array made for the call
                         {R"({"ref":"Region"},"[0]")", "FAILED", "Invalid value type for pathing through. type: 2"},
                         {R"({"ref":"Tags"},1)", "FAILED", "Unexpected arg type actual: 5 expected 2."},
                     });
}

// Byte positions from 0; reverse counts the window from the end. Decided for negative positions: none.
TEST_F(StandardFunctions, Substring)
{
    // The stop position is not included. In reverse, start 1 and stop 3 in six bytes become 6 - 3
    // = 3 and 6 - 1 = 5, which selects "de". Fractions are cut before the range is checked, so 6.5
    // counts as 6 and still fits, while 7 does not. An impossible range gives no value and is not
    // a failure.
    check("substring", {
                           {R"("abcdef",0,3,false)", "s:abc"},
                           {R"("abcdef",0,3,true)", "s:def"},
                           {R"("abcdef",1,3,true)", "s:de"},
                           {R"("abcdef",0,6,false)", "s:abcdef"},
                           {R"("abcdef",3,3,false)", "none"},
                           {R"("abcdef",4,3,false)", "none"},
                           {R"("abcdef",0,7,false)", "none"},
                           {R"("abcdef",1.9,3.2,false)", "s:bc"}, // fractions are truncated
                           {R"("abcdef",0,6.5,false)", "s:abcdef"},
                           {R"("abcdef",-1,3,false)", "none"},
                           {R"("abcdef",0,-3,true)", "none"},
                           {R"("abcdef",-3,-1,true)", "none"},
                           {R"("abcdef",0,1e300,false)", "none"},
                           {"\"ab\xc3\xa9\",0,1,false", "none"}, // a byte above 0x7F anywhere
                           {R"("abcdef",0,3)", "FAILED", "Failed to resolve args for substring."},
                           {R"("abcdef","0",3,false)", "FAILED", "Unexpected arg type actual: 2 expected 5."},
                       });
}

TEST_F(StandardFunctions, EqualsAndUriEncode)
{
    // Compares letter case too, and two empty strings are equal. A wrong type is a failure and not
    // simply unequal.
    check("stringEquals", {
                              {R"("a","a")", "b:true"},
                              {R"("A","a")", "b:false"},
                              {R"({"ref":"Region"},"kv-east-1")", "b:true"},
                              {R"("","")", "b:true"},
                              {R"("a",true)", "FAILED", "Unexpected arg type actual: 3 expected 2."},
                          });
    // An unset variable is not treated as false, so comparing it with false fails. A rule has to
    // test it with isSet first.
    check("booleanEquals", {
                               {"true,true", "b:true"},
                               {"false,true", "b:false"},
                               {R"({"ref":"Flag"},true)", "b:true"},
                               {R"({"ref":"Unset"},false)", "FAILED", "Unexpected arg type actual: 1 expected 3."},
                           });
    // The slash is encoded as well, so the text is treated as one piece and not as a path with
    // separators. Letters and the characters - . _ ~ stay as they are.
    check("uriEncode", {
                           {R"("a b/c?d=e&f")", "s:a%20b%2Fc%3Fd%3De%26f"},
                           {R"("safe-._~")", "s:safe-._~"},
                           {R"("")", "s:"},
                           {"1", "FAILED", "Unexpected arg type actual: 5 expected 2."},
                       });
}

TEST_F(StandardFunctions, ParseUrl)
{
    // The authority keeps its port, but isIp looks at the host alone, so the bracketed IPv6
    // address with port 80 is still an address. The path is given as written, and normalizedPath
    // has a slash at both ends. Text that is no acceptable URL gives no value; only an argument of
    // the wrong type fails.
    check("parseURL",
          {
              {R"("https://example.test:8443/a")", R"(o:{"scheme":"https","authority":"example.test:8443","path":"/a",)"
                                                   R"("normalizedPath":"/a/","isIp":false})"},
              {R"("https://example.test:8443/a?x=1")", "none"}, // a query string
              {R"("HTTPS://example.test/a")", "none"},          // the scheme in capitals
              {R"("ftp://example.test/a")", "none"},
              {R"("http://192.0.2.1")", R"(o:{"scheme":"http","authority":"192.0.2.1","path":"",)"
                                        R"("normalizedPath":"/","isIp":true})"},
              {R"("http://[2001:db8::1]:80/x/")", R"(o:{"scheme":"http","authority":"[2001:db8::1]:80","path":"/x/",)"
                                                  R"("normalizedPath":"/x/","isIp":true})"},
              {R"("not a url")", "none"},
              {R"("")", "none"},
              {"false", "FAILED", "Unexpected arg type actual: 3 expected 2."},
          });
    // Called directly because check compares only the result and the log, and the error code left
    // behind is the point here.
    EXPECT_EQ(call(R"({"fn":"parseURL","argv":["not a url"]})"), "none");
    EXPECT_EQ(kiv_last_error(), 0); // an unparsable text clears the error it raised
}

TEST_F(StandardFunctions, IsValidHostLabel)
{
    // 63 characters is the longest label accepted, so one more "a" tips it over.
    const std::string label63(63, 'a');
    // The second argument allows several labels separated by dots. Each is then checked by itself,
    // so two of 63 characters pass although the whole text has 127. An empty label is invalid
    // wherever it stands: between two dots, before the first or after the last.
    check("isValidHostLabel", {
                                  {R"("a-b",false)", "b:true"},
                                  {R"("-ab",false)", "b:false"},
                                  {R"("ab-",false)", "b:false"},
                                  {"\"" + label63 + "\",false", "b:true"},
                                  {"\"" + label63 + "a\",false", "b:false"},
                                  {R"("a.b",false)", "b:false"},
                                  {R"("a.b",true)", "b:true"},
                                  {"\"" + label63 + "." + label63 + "\",true", "b:true"},
                                  {R"("a..b",true)", "b:false"},
                                  {R"(".a",true)", "b:false"},
                                  {R"("a.",true)", "b:false"},
                                  {R"("a_b",false)", "b:false"},
                                  {R"("",true)", "b:false"},
                                  {R"("a")", "FAILED", "Failed to resolve args for isValidHostLabel."},
                              });
}

TEST_F(StandardFunctions, KivPartition)
{
    // The full output of the default partition, used for three inputs that have nothing in common
    // except that no region setting replaces any of it.
    const std::string kiv = R"(o:{"name":"kiv","dnsSuffix":"kiv.test","dualStackDnsSuffix":"dual.kiv.test",)"
                            R"("supportsFIPS":true,"supportsDualStack":true,"implicitGlobalRegion":"kv-central-1"})";
    const std::string sealed = R"(o:{"name":"kiv-sealed","dnsSuffix":"sealed.test","dualStackDnsSuffix":)"
                               R"("dual.sealed.test","supportsFIPS":false,"supportsDualStack":false,)"
                               R"("implicitGlobalRegion":"se-north-1"})";
    // The whole text is compared, so the order of members counts. In the first case the region's
    // own dnsSuffix stands last and not in its usual second place.
    check("kiv.partition",
          {
              {R"("kv-test-1")", R"(o:{"name":"kiv","dualStackDnsSuffix":"dual.kiv.test","supportsFIPS":true,)"
                                 R"("supportsDualStack":true,"implicitGlobalRegion":"kv-central-1",)"
                                 R"("dnsSuffix":"other.kiv.test"})"}, // a listed region with its override
              {R"("kiv-global")", kiv},                               // listed, description only
              {R"("se-west-9")", sealed},                             // the pattern of the second partition
              {R"("zz-east-1")", kiv},                                // no pattern matches: the default
              {R"("")", kiv},
              {"\"" + std::string(51, 's') + "\"", kiv}, // too long to match any pattern
              {"true", "FAILED", "Unexpected arg type actual: 3 expected 2."},
          });
    // This configuration has one partition and none that serves as the default. A region that
    // matches the pattern gets its empty outputs, and one that does not has nothing to fall back
    // to, so the call fails.
    const char* withoutDefault = R"({"version":"1.1","partitions":[{"id":"other","outputs":{},"regionRegex":"^ot$"}]})";
    check("kiv.partition",
          {
              {R"("ot")", "o:{}"},
              {R"("zz-east-1")", "FAILED", "Failed to find partition info. zz-east-1"},
          },
          withoutDefault);
}

TEST_F(StandardFunctions, KivParseQox)
{
    // After the fifth colon the rest is the resource id, split at colons and slashes alike:
    // "x/y:z" gives three parts, and a trailing slash gives an empty last part. Region and account
    // may be empty; partition, service and resource id may not.
    check("kiv.parseQox",
          {
              {R"("qox:kiv:svc:kv-east-1:1234:x/y:z")", R"(o:{"partition":"kiv","service":"svc","region":"kv-east-1",)"
                                                        R"("accountId":"1234","resourceId":["x","y","z"]})"},
              {R"("qox:kiv:svc:::res")", R"(o:{"partition":"kiv","service":"svc","region":"","accountId":"",)"
                                         R"("resourceId":["res"]})"},
              {R"("qox:kiv:svc:r:a:dir/")", R"(o:{"partition":"kiv","service":"svc","region":"r","accountId":"a",)"
                                            R"("resourceId":["dir",""]})"},
              {R"("qox:kiv:svc:r:a")", "none"},     // four colons
              {R"("qox:kiv::r:a:res")", "none"},    // no service
              {R"("qox::svc:r:a:res")", "none"},    // no partition
              {R"("qox:kiv:svc:r:a:")", "none"},    // no resource id
              {R"("nox:kiv:svc:r:a:res")", "none"}, // not "qox"
              {"5", "FAILED", "Unexpected arg type actual: 5 expected 2."},
          });
}

TEST_F(StandardFunctions, KivIsVirtualHostableBlobraBucket)
{
    // As with the host labels, the flag allows dots. The shortest accepted name has 3 characters
    // and the longest single label 63; capitals are refused, and so is a name in the form of an
    // IPv4 address. The logged name has no "kiv." in front, unlike the name used in the rule set.
    check("kiv.isVirtualHostableBlobraBucket",
          {
              {R"("my-bucket",false)", "b:true"},
              {R"("ab",false)", "b:false"},
              {R"("abc",false)", "b:true"},
              {"\"" + std::string(63, 'b') + "\",false", "b:true"},
              {"\"" + std::string(64, 'b') + "\",true", "b:false"},
              {R"("My-bucket",false)", "b:false"},
              {R"("192.0.2.1",true)", "b:false"},
              {R"("a.b.c",true)", "b:true"},
              {R"("a.b.c",false)", "b:false"},
              {R"("",true)", "b:false"},
              {R"("bucket-",false)", "b:false"},
              {R"("abc")", "FAILED", "Failed to resolve args for isVirtualHostableBlobraBucket."},
          });
}

TEST_F(StandardFunctions, ResourceNamesAndNormalizedPaths)
{
    kiv_resource_name name;
    const std::string text = "qox:p:s:r:a:id:with:colons"; // the name's views point into it
    ASSERT_EQ(kiv_resource_name_init_from_cur(&name, cursorOf(text)), KIV_OP_SUCCESS);
    // At this level the resource id is everything after the fifth colon, further colons included.
    // Splitting it into parts is done only by kiv.parseQox.
    EXPECT_EQ(textOf(name.resource_id), "id:with:colons");
    EXPECT_EQ(textOf(name.account_id), "a");
    // Makes sure that the code checked below comes from the refused name with its four colons.
    kiv_reset_error();
    EXPECT_EQ(kiv_resource_name_init_from_cur(&name, cursorOf("qox:p:s:r:a")), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_MALFORMED_INPUT_STRING);

    struct Case
    {
        const char* path;
        const char* normalized;
    } cases[] = {{"", "/"}, {"/", "/"}, {"a", "/a/"}, {"/a", "/a/"}, {"a/", "/a/"}, {"/a/b/", "/a/b/"}};
    // The normaliser adds a slash at each end only where one is missing, so "/a/b/" stays as it
    // is. For the empty path and "/" the two ends are the same character, and the result is a
    // single slash.
    for (const Case& c : cases)
    {
        kiv_byte_buf out;
        ASSERT_EQ(kiv_byte_buf_init_from_normalized_uri_path(alloc(), cursorOf(c.path), &out), KIV_OP_SUCCESS);
        EXPECT_EQ(textOf(out), c.normalized) << c.path;
        // Each round initialises a new buffer that the test owns, so it has to be cleaned up
        // before the next one takes its place.
        kiv_byte_buf_clean_up(&out);
    }
}
} // namespace
