// The region-pattern language (compiling with its limits, greedy matching without retry) and the partitions parser
// (failures with their messages, region merging, repeated ids and regions).
#include "kiv-c-sdkutils/SdkutilsTestSupport.h"

#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-sdkutils/partitions.h"

namespace
{
class RegionPattern : public SdkutilsTest
{
};

TEST_F(RegionPattern, CompileFailuresAndLimits)
{
    constexpr int kInvalid = KIV_ERROR_INVALID_ARGUMENT;
    constexpr int kUnsupported = KIV_ERROR_SDKUTILS_ENDPOINTS_UNSUPPORTED_REGEX;
    // One caret, 58 letters and one dollar sign make exactly 60 characters. The case one over the
    // limit drops this caret with substr(1), leaving 59, and puts the two characters "^a" in
    // front: 61.
    const std::string sixty = "^" + std::string(58, 'a') + "$";
    struct Case
    {
        // An owning string, because some patterns are put together at run time; the cursor made
        // from it in the loop needs the table to stay alive.
        std::string pattern;
        int error; // 0: compiles
        // Null for patterns that compile. The loop reads it only in the failing branch, so a new
        // failing case has to supply it.
        const char* message;
    } cases[] = {
        {"", kInvalid, "Invalid regex pattern size. Must be between 1 and 60"},
        {sixty, 0, nullptr}, // the longest allowed
        {"^a" + sixty.substr(1), kInvalid, "Invalid regex pattern size. Must be between 1 and 60"}, // 61
        {"^", kUnsupported, "Unsupported regex pattern. Supported patterns must match the whole text."},
        {"a$", kUnsupported, "Unsupported regex pattern. Supported patterns must match the whole text."},
        {"^a", kUnsupported, "Unsupported regex pattern. Supported patterns must match the whole text."},
        {"^$", 0, nullptr},                                                        // no symbols at all
        {"^a-b$", kUnsupported, "Unsupported regex pattern. Unknown character -"}, // a bare hyphen
        {"^a\\-b$", 0, nullptr},                                                   // the escaped hyphen
        {"^a|b$", kUnsupported, "Unsupported regex pattern. Unknown character |"},
        {"^a^b$", kUnsupported, "Unsupported regex pattern. Unknown character ^"},
        {"^(ab$", kInvalid, "Invalid regex pattern. Missing closing parenthesis."},
        {"^ab\\$", kInvalid, "Invalid regex pattern. Pattern ends with escape character."},
        {"^*a$", kInvalid, "Invalid regex pattern. Regex cannot start with star or plus."},
        // A quantifier after a quantifier fails as the first one's missing delimiter: the check "Star or plus
        // after unsupported character." comes later for the same symbol and is never reached.
        {"^a*+$", kUnsupported, "Unsupported regex pattern. Star or plus must be followed by - delimiter."},
        {"^\\w+x$", kUnsupported, "Unsupported regex pattern. Star or plus must be followed by - delimiter."},
        {"^\\d+$", 0, nullptr},             // a quantifier may end the pattern
        {"^\\w+\\-\\d*\\-.+$", 0, nullptr}, // or be followed by the hyphen
        {"^()$", kInvalid, "Invalid regex pattern. Empty group."},
        {"^(a\\-b)$", kUnsupported, "Unsupported regex pattern. Only alternation groups are supported."},
        {"^(a||b)$", kInvalid, "Invalid regex pattern. Alternation element cannot be empty"},
        {"^(a|)$", kInvalid, "Invalid regex pattern. Alternation element cannot be empty"},
        {"^(ab|abc)\\-\\d+$", kUnsupported,
         "Unsupported regex pattern. One alternation element cannot be a prefix of another element."},
        {"^(ab|ab)$", kUnsupported,
         "Unsupported regex pattern. One alternation element cannot be a prefix of another element."},
        {"^(a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t)$", 0, nullptr}, // 20 alternatives
        {"^(a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u)$", kUnsupported,
         "Unsupported regex pattern. Too many element in alternation"},
    };
    for (const Case& c : cases)
    {
        // Log and error code are both cleared for each case, so that a line or a code left by the
        // previous pattern can't satisfy the checks for this one.
        logger.lines.clear();
        kiv_reset_error();
        kiv_endpoints_regex* regex = kiv_endpoints_regex_new(alloc(), cursorOf(c.pattern));
        if (c.error == 0)
        {
            EXPECT_NE(regex, nullptr) << c.pattern;
            // A pattern that compiles has to do so silently; a stray warning fails the case as
            // well.
            EXPECT_EQ(logger.lines, std::vector<std::string>{}) << c.pattern;
        }
        else
        {
            EXPECT_EQ(regex, nullptr) << c.pattern;
            EXPECT_EQ(kiv_last_error(), c.error) << c.pattern;
            // The whole log is compared, not searched: a refused pattern logs exactly one line, so
            // compilation has to stop at the first problem it reports.
            EXPECT_EQ(logger.lines, std::vector<std::string>{logLine(KIV_LS_SDKUTILS_ENDPOINTS_REGEX, c.message)})
                << c.pattern;
        }
        // Runs for the refused patterns too, where regex is null; the call after the loop states
        // that null is accepted even without a preceding compile.
        kiv_endpoints_regex_destroy(regex);
    }
    kiv_endpoints_regex_destroy(nullptr);
}

// Each symbol takes as much text as it can and never returns any. For "^.*\-x$" on "a-x", the star
// takes all three characters and nothing is left for the hyphen. For the region pattern on
// "kv-north-east-1", \w+ takes "north", the hyphen matches, and \d+ then meets the "e" of "east"
// and fails.
TEST_F(RegionPattern, Matching)
{
    struct Case
    {
        const char* pattern;
        // An owning string because two cases build their text by length: 50 characters is the
        // longest accepted text, and 51 is refused as an invalid argument instead of being
        // reported as no match.
        std::string text;
        int result; // 0 match, else the error raised
    } cases[] = {
        {"^(kv|nn)\\-\\w+\\-\\d+$", "kv-north-1", 0},
        {"^(kv|nn)\\-\\w+\\-\\d+$", "nn-west-12", 0},
        {"^(kv|nn)\\-\\w+\\-\\d+$", "kv-north", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH},
        {"^(kv|nn)\\-\\w+\\-\\d+$", "kvx-north-1", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH},
        {"^(kv|nn)\\-\\w+\\-\\d+$", "kv-north-east-1", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH},
        {"^\\w+$", "abcXYZ", 0},
        {"^\\w+$", "123", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH},   // \w takes letters only
        {"^\\w+$", "ab_c", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH},  // not the underscore either
        {"^.*\\-x$", "a-x", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH}, // greedy: never gives back
        {"^.*\\-x$", "-x", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH},
        {"^ab$", "abc", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH}, // characters left over
        {"^ab$", "a", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH},
        {"^$", "a", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH},
        {"^\\d*\\-a$", "-a", 0}, // zero repetitions
        {"^\\d*\\-a$", "123-a", 0},
        {"^\\d+\\-a$", "-a", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH},
        {"^a.b$", "a-b", 0},
        {"^a\\.b$", "axb", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH},
        {"^a\\.b$", "a.b", 0},
        {"^(a|b)*$", "a", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH}, // a repeated group consumes nothing
        {"^x(a|b)+$", "xa", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH},
        {"^(ab|cd)\\-x$", "cd-x", 0},
        {"^(ab|cd)\\-x$", "ce-x", KIV_ERROR_SDKUTILS_ENDPOINTS_REGEX_NO_MATCH},
        {"^.+$", std::string(50, 'a'), 0},
        {"^.+$", std::string(51, 'a'), KIV_ERROR_INVALID_ARGUMENT},
        {"^.*$", "", KIV_ERROR_INVALID_ARGUMENT},
    };
    for (const Case& c : cases)
    {
        kiv_endpoints_regex* regex = kiv_endpoints_regex_new(alloc(), cursorOf(c.pattern));
        // Stops the test, since a null pattern would make the match below meaningless; every
        // pattern in this table has to compile.
        ASSERT_NE(regex, nullptr) << c.pattern;
        // Reset after compiling and before matching, so the code read below can only come from the
        // match itself.
        kiv_reset_error();
        int result = kiv_endpoints_regex_match(regex, cursorOf(c.text));
        // Folds the outcome into one number: 0 on success, else the error raised. This keeps "does
        // not match" apart from "text of a refused size", which both return something other than
        // success.
        EXPECT_EQ(result == KIV_OP_SUCCESS ? 0 : kiv_last_error(), c.result) << c.pattern << " " << c.text;
        kiv_endpoints_regex_destroy(regex);
    }
    // Depends on the table's order: the last case is the empty text, whose size message has to be
    // the last line logged. A case added after it that logs something else breaks this check.
    EXPECT_EQ(logger.lines.back(),
              logLine(KIV_LS_SDKUTILS_ENDPOINTS_REGEX, "Invalid text size. Must be between 1 and 50"));
}

class Partitions : public SdkutilsTest
{
protected:
    // Returns null when parsing fails. Otherwise the caller holds one reference and has to release
    // it, which also ends the use of any record obtained through find.
    kiv_partitions_config* parse(const std::string& text)
    {
        return kiv_partitions_config_new_from_string(alloc(), cursorOf(text));
    }

    // Looks up a partition id or a region name, depending on the table passed. An absent key
    // leaves element null and gives a null result; a record found still belongs to the config, so
    // it is not released here.
    static const kiv_partition_info* find(const kiv_hash_table* table, const std::string& name)
    {
        kiv_byte_cursor key = cursorOf(name);
        kiv_hash_element* element = nullptr;
        kiv_hash_table_find(table, &key, &element);
        return element != nullptr ? static_cast<const kiv_partition_info*>(element->value) : nullptr;
    }
    // Gives the record's JSON text as a string of the test's own, so that expectations compare
    // contents. The record must not be null.
    static std::string info(const kiv_partition_info* record)
    {
        return textOf(kiv_byte_cursor_from_string(record->info));
    }
};

// The list is pasted in as it stands: zero or more JSON objects with commas between them, without
// the surrounding brackets. The version is fixed here, so cases about the version or the shape of
// "partitions" write out the whole document instead.
std::string partitions(const std::string& list)
{
    return R"({"version":"1.1","partitions":[)" + list + "]}";
}

TEST_F(Partitions, FailuresWithTheirMessages)
{
    // The last two lines logged when the partitions list is at fault: a failure is reported from
    // the inside out, so these follow the more specific message.
    const std::vector<std::string> tail = {"Failed to parse partitions.", "Failed to init partition info from json."};
    // Puts the specific messages in front of the common tail: one message for a missing id gives
    // three expected lines. The head is taken by value, so it can be extended and returned without
    // touching the caller's list.
    auto with = [&tail](std::vector<std::string> head)
    {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    struct Case
    {
        const char* what;
        std::string text;
        int error;
        // Listed in the order logged, innermost failure first. "Failed to parse partitions."
        // appears twice for a bad region: once for the region's entry and once for the list of
        // partitions around it.
        std::vector<std::string> messages; // under the partitions subject unless marked
    } cases[] = {
        {"not JSON",
         "[",
         KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED,
         {"PARSING Failed to parse provided string as json.", "Failed to init partition info from json."}},
        {"version as a number",
         R"({"version":1.1,"partitions":[]})",
         KIV_ERROR_SDKUTILS_PARTITIONS_UNSUPPORTED,
         {"Failed to extract version.", "Failed to init partition info from json."}},
        {"no partitions", R"({"version":"1.1"})", KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED, tail},
        {"partitions as an object", R"({"version":"1.1","partitions":{}})", KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED,
         tail},
        {"partition without id", partitions(R"({"outputs":{}})"), KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED,
         with({"Failed to extract id of partition."})},
        {"partition without outputs", partitions(R"({"id":"kiv"})"), KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED,
         with({"Failed to extract outputs of partition."})},
        {"pattern as a number", partitions(R"({"id":"kiv","outputs":{},"regionRegex":5})"),
         KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED, with({"Failed to parse region regex."})},
        {"regions as an array", partitions(R"({"id":"kiv","outputs":{},"regions":[]})"),
         KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED, with({"Failed to parse regions."})},
        {"a region that is no object", partitions(R"({"id":"kiv","outputs":{},"regions":{"r":"x"}})"),
         KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED, with({"Failed to parse partitions.", "Failed to parse regions."})},
        {"an override of outputs that are no object",
         partitions(R"({"id":"kiv","outputs":"text","regions":{"r":{"name":"x"}}})"),
         KIV_ERROR_SDKUTILS_PARTITIONS_PARSE_FAILED,
         with({"Failed to overwrite partition data.", "Failed to parse partitions.", "Failed to parse regions."})},
    };
    for (const Case& c : cases)
    {
        logger.lines.clear();
        kiv_reset_error();
        // Each failure yields null as a whole, never a partly filled config, so there is nothing
        // to release in this loop.
        EXPECT_EQ(parse(c.text), nullptr) << c.what;
        EXPECT_EQ(kiv_last_error(), c.error) << c.what;
        EXPECT_EQ(logger.lines, logLines(KIV_LS_SDKUTILS_PARTITIONS_PARSING, c.messages)) << c.what;
    }
}

// An override moves its member to the end of the region's text; an empty or description-only region shares the
// partition's own text.
TEST_F(Partitions, RegionsMergeTheirOverrides)
{
    // In these raw strings a double backslash is a JSON escape that the parser turns into a single
    // one, so the pattern compiled is ^kv\-\w+\-\d+$. The three literals join into one partition
    // object.
    kiv_partitions_config* config = parse(partitions(
        R"({"id":"kiv","outputs":{"name":"kiv","dnsSuffix":"kiv.test","supportsFIPS":true},"regionRegex":"^kv\\-\\w+\\-\\d+$",)"
        R"("regions":{"kv-east-1":{},"kv-west-1":{"description":"West"},)"
        R"("kv-test-1":{"description":"Test","dnsSuffix":"other.test","extra":[1]}}})"));
    ASSERT_NE(config, nullptr);
    const kiv_partition_info* partition = find(&config->base_partitions, "kiv");
    ASSERT_NE(partition, nullptr);
    EXPECT_EQ(info(partition), R"({"name":"kiv","dnsSuffix":"kiv.test","supportsFIPS":true})");
    EXPECT_NE(partition->region_regex, nullptr);
    for (const char* shared : {"kv-east-1", "kv-west-1"})
    {
        const kiv_partition_info* region = find(&config->region_to_partition_info, shared);
        ASSERT_NE(region, nullptr) << shared;
        EXPECT_TRUE(region->is_copy) << shared;
        // Compares the pointers, not the texts: a region without overrides uses the very same
        // string as its partition, which is_copy marks. An equal but separate copy would fail
        // here.
        EXPECT_EQ(region->info, partition->info) << shared;
    }
    const kiv_partition_info* merged = find(&config->region_to_partition_info, "kv-test-1");
    ASSERT_NE(merged, nullptr);
    EXPECT_FALSE(merged->is_copy);
    // dnsSuffix leaves its second place and returns with the new value after supportsFIPS, then
    // the unknown member extra is appended. The region's description is not merged into the text.
    EXPECT_EQ(info(merged), R"({"name":"kiv","supportsFIPS":true,"dnsSuffix":"other.test","extra":[1]})");
    // Acquiring returns the same pointer and adds a reference, hence the two releases: one for the
    // parse and one for this call.
    EXPECT_EQ(kiv_partitions_config_acquire(config), config);
    kiv_partitions_config_release(config);
    kiv_partitions_config_release(config);
}

// The pattern "kv" has neither ^ nor $, so it is refused, yet the parse as a whole succeeds. Code
// that uses region_regex therefore has to expect null.
TEST_F(Partitions, PatternThatDoesNotCompileLeavesThePartitionWithoutOne)
{
    kiv_partitions_config* config = parse(partitions(R"({"id":"a","outputs":{},"regionRegex":"kv"})"));
    ASSERT_NE(config, nullptr);
    const kiv_partition_info* partition = find(&config->base_partitions, "a");
    ASSERT_NE(partition, nullptr);
    EXPECT_EQ(partition->region_regex, nullptr);
    // Only the pattern compiler reports the problem; the partitions parser adds no message of its
    // own, unlike for a regionRegex that is no string.
    EXPECT_EQ(logger.lines,
              std::vector<std::string>{logLine(KIV_LS_SDKUTILS_ENDPOINTS_REGEX,
                                               "Unsupported regex pattern. Supported patterns must match the "
                                               "whole text.")});
    kiv_partitions_config_release(config);
}

// A region listed twice belongs to the later partition. A repeated partition id replaces the earlier record, whose
// text its regions still share: that text stays valid (it was released with the record, leaving the region's record
// pointing into freed memory).
TEST_F(Partitions, RepeatedIdsAndRegions)
{
    // Read in order: the first "a" registers r1 and both, "b" takes over both, and the second "a"
    // replaces the first partition record and adds r2.
    kiv_partitions_config* config =
        parse(partitions(R"({"id":"a","outputs":{"name":"first"},"regions":{"r1":{},"both":{}}},)"
                         R"({"id":"b","outputs":{"name":"b"},"regions":{"both":{}}},)"
                         R"({"id":"a","outputs":{"name":"second"},"regions":{"r2":{}}})"));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(info(find(&config->base_partitions, "a")), R"({"name":"second"})");
    EXPECT_EQ(info(find(&config->region_to_partition_info, "both")), R"({"name":"b"})");
    EXPECT_EQ(info(find(&config->region_to_partition_info, "r2")), R"({"name":"second"})");
    // Read after the first "a" was replaced: r1 had no overrides, so it keeps the text it shared
    // then and doesn't move on to "second".
    EXPECT_EQ(info(find(&config->region_to_partition_info, "r1")), R"({"name":"first"})");
    // Three entries were listed but only two distinct ids, so the replacement must not leave an
    // extra record behind.
    EXPECT_EQ(kiv_hash_table_get_entry_count(&config->base_partitions), 2u);
    kiv_partitions_config_release(config);
}
} // namespace
