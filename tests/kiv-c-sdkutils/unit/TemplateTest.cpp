// Template expansion in plain and JSON mode, and the value paths through arrays and JSON texts.
#include "kiv-c-sdkutils/SdkutilsTestSupport.h"

#include "kiv-c-common/json.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-sdkutils/endpoints_util.h"

#include <map>

namespace
{
// Runs the template expander and the two value-path walkers over tables of inputs. A static
// resolver callback feeds the expander from the Template fixture's variables map, and expand()
// turns the outcome into text a row can compare. ValuePath builds endpoint values that own their
// text, walks a path through them and compares a short description of what was found. The template
// and JSON object tables also compare the log lines of each row, so the logger is cleared before
// every row there.
class Template : public SdkutilsTest
{
protected:
    // Resolves names from a map; "owned" hands out a copy the expander must free, anything else borrows.
    static int resolve(kiv_byte_cursor name, void* user_data, kiv_owning_cursor* out)
    {
        // expand() passes the fixture itself as user_data, which is how this static callback
        // reaches the variables and the allocator.
        auto* self = static_cast<Template*>(user_data);
        auto found = self->variables.find(textOf(name));
        if (found == self->variables.end())
            return kiv_raise_error(KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
        *out = textOf(name) == "owned" ? kiv_endpoints_owning_cursor_from_cursor(self->alloc(), cursorOf(found->second))
                                       : kiv_endpoints_non_owning_cursor_create(cursorOf(found->second));
        return KIV_OP_SUCCESS;
    }

    // The expansion, or "FAILED" with the last error checked.
    std::string expand(const std::string& text, bool json)
    {
        // The buffer starts uninitialised, so the null check on failure holds only if the
        // initialiser writes to it before it fails.
        kiv_byte_buf out;
        if (kiv_byte_buf_init_from_resolved_templated_string(alloc(), &out, cursorOf(text), resolve, this, json) !=
            KIV_OP_SUCCESS)
        {
            // An unknown name and an unbalanced brace end in the same error code, so the rows tell
            // these failures apart by their log messages.
            EXPECT_EQ(kiv_last_error(), KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED);
            EXPECT_EQ(out.buffer, nullptr);
            return "FAILED";
        }
        // The text is copied out first because the clean-up releases the buffer it lives in.
        std::string result = textOf(out);
        kiv_byte_buf_clean_up(&out);
        return result;
    }

    // The value of "q" contains a quote, which lets a JSON row show what a resolved quote does to
    // the tracking of strings.
    std::map<std::string, std::string> variables = {{"x", "X"}, {"owned", "O"}, {"q", "a\"b"}};
};

// In JSON mode names are resolved only inside strings. In the "{q}" row the value a"b closes the
// string early, the quote after it opens a new one, and the count stays shifted, so the later {x}
// falls outside a string and is copied unchanged.
TEST_F(Template, PlainAndJsonMode)
{
    struct Case
    {
        const char* text;
        bool json;
        const char* expected;
        // Log texts in the order they must appear; an empty list means the row must log nothing.
        std::vector<std::string> messages;
    } cases[] = {
        {"", false, "", {}},
        {"no braces", false, "no braces", {}},
        {"a{x}b{owned}c", false, "aXbOc", {}},
        {"{{a}}{x}", false, "{a}X", {}},   // escaped braces before a template
        {"{x}a}}b}", false, "Xa}}b}", {}}, // after the last template every brace stays
        {"a}b", false, "a}b", {}},         // no template at all: copied as it stands
        {"a}{x}",
         false,
         "FAILED",
         {"Unmatched or unescaped closing curly.", "Failed to append to buffer while evaluating templated sting."}},
        {"a{x", false, "FAILED", {"Unmatched closing curly."}},
        {"a{", false, "FAILED", {"Unmatched closing curly."}},
        {"{missing}", false, "FAILED", {"Failed to resolve template."}},
        {R"({"url":"https://{x}.test","o":{"n":[1,{"m":2}]}})",
         true,
         R"({"url":"https://X.test","o":{"n":[1,{"m":2}]}})",
         {}},                                               // object braces are copied
        {R"({"k":"a\"{x}"})", true, R"({"k":"a\"X"})", {}}, // an escaped quote keeps the string open
        {R"({"k":"{{x}}{x}"})", true, R"({"k":"{x}X"})", {}},
        {R"({"k":"{q}","r":"{x}"})", true, R"({"k":"a"b","r":"{x}"})", {}}, // a resolved quote counts
        {R"({"k":"}"})", true, R"({"k":"}"})", {}},
        {R"({"k":"}x","j":"{x}"})",
         true,
         "FAILED",
         {"Unmatched or unescaped closing curly.", "Failed to append to buffer while evaluating templated sting."}},
    };
    for (const Case& c : cases)
    {
        logger.lines.clear();
        EXPECT_EQ(expand(c.text, c.json), c.expected) << c.text;
        EXPECT_EQ(logger.lines, logLines(KIV_LS_SDKUTILS_ENDPOINTS_GENERAL, c.messages)) << c.text;
    }
}

class ValuePath : public SdkutilsTest
{
protected:
    // The value owns a copy of the text, so a temporary string may be passed in. The type is the
    // object type even when the text is a JSON array, and the caller has to clean the value up.
    kiv_endpoints_value objectValue(const std::string& json)
    {
        kiv_endpoints_value value;
        memset(&value, 0, sizeof(value));
        value.type = KIV_ENDPOINTS_VALUE_OBJECT;
        value.v.owning_cursor_object = kiv_endpoints_owning_cursor_from_cursor(alloc(), cursorOf(json));
        return value;
    }
};

// A missing key fails and logs the whole path, while an index past the end succeeds with an empty
// value. For "a.b[4].c" the walk takes the object under a, element 4 of its array b, which is
// {"c":2}, and then c, giving "n:2".
TEST_F(ValuePath, ThroughJsonObjects)
{
    kiv_endpoints_value object = objectValue(R"({"a":{"b":[1,"x",true,null,{"c":2}]},"e":[]})");
    struct Case
    {
        const char* path;
        const char* expected;
        std::vector<std::string> messages;
    } cases[] = {
        {"a.b[1]", "s:x", {}},
        {"a.b[0]", "n:1", {}},
        {"a.b[2]", "b:true", {}},
        {"a.b[3]", "any", {}}, // a JSON null
        {"a.b[4]", "o:{\"c\":2}", {}},
        {"a.b[4].c", "n:2", {}},
        {"a.b", "o:[1,\"x\",true,null,{\"c\":2}]", {}},
        {"a.b[9]", "none", {}}, // past the end
        {"e[0]", "none", {}},
        {"a[0]", "none", {}}, // an index on an object ends the walk
        {"a.z", "FAILED", {"Invalid path. a.z.", "Failed to path through json."}},
        {"a.b[1].c", "FAILED", {"Invalid path. a.b[1].c.", "Failed to path through json."}},
        {"a.b[x]", "FAILED", {"Failed to parse index: [x]", "Failed to path through json."}},
        {"a.b[1", "FAILED", {"Failed to parse index: [1", "Failed to path through json."}},
    };
    for (const Case& c : cases)
    {
        logger.lines.clear();
        kiv_endpoints_value found;
        std::string got =
            kiv_endpoints_path_through_object(alloc(), &object, cursorOf(c.path), &found) == KIV_OP_SUCCESS
                ? describeValue(found)
                : "FAILED";
        EXPECT_EQ(got, c.expected) << c.path;
        EXPECT_EQ(logger.lines, logLines(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, c.messages)) << c.path;
        // This also runs after a failed walk, so the call must leave the result in a state that
        // can be cleaned up.
        kiv_endpoints_value_clean_up(&found);
    }
    kiv_endpoints_value_clean_up(&object);

    kiv_endpoints_value array = objectValue(R"(["p","q"])"); // a segment of only an index indexes the node
    kiv_endpoints_value found;
    ASSERT_EQ(kiv_endpoints_path_through_object(alloc(), &array, cursorOf("[1]"), &found), KIV_OP_SUCCESS);
    EXPECT_EQ(describeValue(found), "s:q");
    kiv_endpoints_value_clean_up(&found);
    kiv_endpoints_value_clean_up(&array);
}

TEST_F(ValuePath, ThroughArrays)
{
    kiv_endpoints_value array;
    memset(&array, 0, sizeof(array));
    array.type = KIV_ENDPOINTS_VALUE_ARRAY;
    kiv_array_list_init_dynamic(&array.v.array, alloc(), 3, sizeof(kiv_endpoints_value));
    for (const char* text : {"a", "b", "c"})
    {
        kiv_endpoints_value element;
        memset(&element, 0, sizeof(element));
        element.type = KIV_ENDPOINTS_VALUE_STRING;
        element.v.owning_cursor_string = kiv_endpoints_owning_cursor_from_cursor(alloc(), cursorOf(text));
        // The element is not cleaned up in this loop: its string now belongs to the array and goes
        // with the array's clean-up at the end.
        kiv_array_list_push_back(&array.v.array, &element);
    }
    // The whole path has to be one bracketed index. With three elements, [3] is already past the
    // end and gives an empty value, whereas a bare 2, an empty or negative index, or text around
    // the brackets fails.
    struct Case
    {
        const char* path;
        const char* expected;
    } cases[] = {
        {"[2]", "s:c"},   {"[0]", "s:a"},     {"[3]", "none"},    {"[5]", "none"},    {"2", "FAILED"},
        {"[]", "FAILED"}, {"[-1]", "FAILED"}, {"x[0]", "FAILED"}, {"[0]x", "FAILED"},
    };
    for (const Case& c : cases)
    {
        kiv_endpoints_value found;
        bool ok =
            kiv_endpoints_path_through_array(alloc(), nullptr, &array, cursorOf(c.path), &found) == KIV_OP_SUCCESS;
        EXPECT_EQ(ok ? describeValue(found) : "FAILED", c.expected) << c.path;
        // Only string results are checked for being references, since a row past the end finds no
        // element to refer to. The reference mark lets each row clean up its result while the
        // array keeps its strings.
        if (ok && found.type == KIV_ENDPOINTS_VALUE_STRING)
        {
            EXPECT_TRUE(found.is_ref) << c.path; // the element stays the array's
        }
        kiv_endpoints_value_clean_up(&found);
    }
    // The log is not cleared between these rows, so the last line comes from the final row,
    // "[0]x", which fails.
    EXPECT_EQ(logger.lines.back(),
              logLine(KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE, "Could not parse index from template string."));
    kiv_endpoints_value_clean_up(&array);
}
} // namespace
