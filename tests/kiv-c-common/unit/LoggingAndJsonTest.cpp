// The logging facade with its subject registry, and the JSON values over cJSON with their module allocator.
#include "CursorText.h"
#include "TestAllocator.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/json.h"
#include "kiv-c-common/logging.h"

#include <cjson/cJSON.h>
#include <stdarg.h>
#include <stdio.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A logger that records its lines at one level for every subject.
struct RecordingLogger
{
    // The functions are static so their addresses fit the plain function pointers of the vtable;
    // state comes back through the logger argument. An info line for subject 2 is stored as "4/2
    // id=(nil): formatted": level, slash, subject, a space, then the formatted text.
    static int log(kiv_logger* logger, kiv_log_level level, kiv_log_subject_t subject, const char* format, ...)
    {
        // vsnprintf cuts a longer message at 255 characters plus the terminator, so an expected
        // line must stay below that length.
        char line[256];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        self(logger)->lines.push_back(std::to_string(level) + "/" + std::to_string(subject) + " " + line);
        return 0;
    }
    static kiv_log_level level(kiv_logger* logger, kiv_log_subject_t) { return self(logger)->threshold; }
    static void cleanUp(kiv_logger*) {}
    // This works because the logger member below is built with `this` as its p_impl.
    static RecordingLogger* self(kiv_logger* logger) { return static_cast<RecordingLogger*>(logger->p_impl); }

    // The vtable and logger members hold addresses inside this object. A copied or moved recorder
    // would still point into the original, so keep it in place while its logger is set.
    kiv_logger_vtable vtable = {log, level, cleanUp, nullptr};
    kiv_logger logger = {&vtable, nullptr, this};
    // With the info threshold, KIV_LOGF_INFO passes and KIV_LOGF_DEBUG is dropped.
    kiv_log_level threshold = KIV_LL_INFO;
    std::vector<std::string> lines;
};

// Counts how often a log argument is evaluated. It is shared by the whole file, so a test sets it
// to zero before it counts.
int g_formatted = 0;
const char* countFormatting()
{
    ++g_formatted;
    return "formatted";
}

TEST(RuntimeLogging, NullLoggerUntilOneIsSetAndAfterReset)
{
    // Kept so that the end of the test can check that resetting brings back this same logger, not
    // merely another silent one.
    kiv_logger* initial = kiv_logger_get();
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->vtable->get_log_level(initial, KIV_LS_COMMON_GENERAL), KIV_LL_NONE);
    g_formatted = 0;
    // The argument has a side effect, so a count of zero proves that the macro tests the level
    // before it evaluates its arguments.
    KIV_LOGF_ERROR(KIV_LS_COMMON_GENERAL, "%s", countFormatting()); // discarded before formatting
    EXPECT_EQ(g_formatted, 0);

    RecordingLogger recorder;
    kiv_logger_set(&recorder.logger);
    // A null pointer under %p prints as "(nil)" with glibc; other C libraries write it
    // differently, and the expected line depends on that.
    KIV_LOGF_INFO(KIV_LS_COMMON_THREAD, "id=%p: %s", static_cast<void*>(nullptr), countFormatting());
    KIV_LOGF_DEBUG(KIV_LS_COMMON_THREAD, "%s", countFormatting()); // above the logger's level
    // One evaluation belongs to the info line; the debug line adds none, as its arguments are
    // skipped along with the call.
    EXPECT_EQ(g_formatted, 1);
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"4/2 id=(nil): formatted"}));

    // This must happen before the recorder goes out of scope, because the facade keeps a pointer
    // to its logger.
    kiv_logger_set(nullptr);
    EXPECT_EQ(kiv_logger_get(), initial);
}

TEST(RuntimeLogging, SubjectNames)
{
    kiv_register_log_subject_info_list(kiv_common_log_subject_info_list());
    // Ids are grouped in slots of 1024. Ids 10 and 1023 fall in slot 0 but past its last entry,
    // 6147 = 6 * 1024 + 3 falls in slot 6, which has no list, and 40000 falls in slot 39, beyond
    // the last slot, 31.
    struct Case
    {
        kiv_log_subject_t subject;
        const char* name;
    } cases[] = {
        {0, "kiv-c-common"},   // first common subject
        {1, "task-scheduler"}, // the scheduler's subject
        {9, "cbor"},           // last common subject
        {10, "Unknown"},       // past the list
        {1023, "Unknown"},     // no such entry
        {6147, "Unknown"},     // a slot nobody registered
        {40000, "Unknown"},    // past the 32 slots
    };
    for (const Case& c : cases)
        EXPECT_STREQ(kiv_log_subject_name(c.subject), c.name) << c.subject;
    const kiv_log_subject_info_list* common = kiv_common_log_subject_info_list();
    EXPECT_STREQ(common->subject_list[KIV_LS_COMMON_JSON_PARSER].subject_description,
                 "Subject for json parser specific logging");
    // An entry's position must equal its id. An entry inserted in the wrong place fails here even
    // when its name and description are right.
    for (size_t i = 0; i < common->count; ++i)
        EXPECT_EQ(common->subject_list[i].subject_id, i);

    // Id 1 gave "task-scheduler" above, so "Unknown" shows that the list is really gone. It also
    // keeps the registration from leaking into later tests of the same process.
    kiv_unregister_log_subject_info_list(common);
    EXPECT_STREQ(kiv_log_subject_name(1), "Unknown");
}

TEST(RuntimeLoggingDeathTest, SubjectListOutsideTheSlotsAborts)
{
    // In this style the child process starts the test binary afresh and runs up to the death
    // statement, instead of continuing from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 32768 / 1024 = 32 is the first slot index past 0 to 31, which the message prints as 0x20.
    static const kiv_log_subject_info beyond[] = {{32768, "beyond", "Beyond."}};
    static const kiv_log_subject_info_list list = {beyond, 1};
    // The abort happens in the child process; the text is a pattern matched against what the child
    // wrote to stderr.
    EXPECT_DEATH(kiv_register_log_subject_info_list(&list), "Bad log subject slot index 0x0000000000000020\n");
}

// Every JSON test runs with the module started over an allocator that counts what is outstanding.
class RuntimeJson : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so the allocator's counts start fresh
    // every time.
    void SetUp() override { kiv_json_module_init(allocator.get()); }
    void TearDown() override
    {
        // Cleaning up comes before the check, so memory the module itself still holds would show
        // as outstanding too. A test must therefore have destroyed each value it owns by the time
        // it ends.
        kiv_json_module_cleanup();
        EXPECT_EQ(allocator.outstanding, 0u);
    }
    // Returns null for malformed text; otherwise the caller owns the value and must destroy it.
    kiv_json_value* parse(const std::string& text)
    {
        return kiv_json_value_new_from_string(allocator.get(), cursorOf(text));
    }
    std::string print(const kiv_json_value* value)
    {
        // The buffer starts with capacity 0, so appending has to grow it. It uses the counting
        // allocator, and the text is copied into a string before the buffer is released.
        kiv_byte_buf out;
        kiv_byte_buf_init(&out, allocator.get(), 0);
        EXPECT_EQ(kiv_byte_buf_append_json_string(value, &out), KIV_OP_SUCCESS);
        std::string text = textOf(out);
        kiv_byte_buf_clean_up(&out);
        return text;
    }

    TestAllocator allocator;
};

TEST_F(RuntimeJson, CompactTextRoundTrips)
{
    // The text is already in the printer's compact form, without spaces, so the output can be
    // compared character by character.
    const std::string text = R"({"member":[1,true,"text"]})";
    kiv_json_value* root = parse(text);
    ASSERT_NE(root, nullptr);
    EXPECT_GT(allocator.acquired.size(), 0u); // cJSON allocates through the module allocator
    EXPECT_EQ(print(root), text);

    kiv_json_value* copy = kiv_json_value_duplicate(root);
    kiv_json_value_destroy(root);
    EXPECT_EQ(print(copy), text); // a deep copy outlives its original
    kiv_json_value_destroy(copy);

    // Clears any error left from earlier calls, so the zero below speaks for the failed parse
    // alone.
    kiv_reset_error();
    EXPECT_EQ(parse("{\"unterminated\":"), nullptr);
    EXPECT_EQ(kiv_last_error(), 0); // a parse error raises nothing
}

TEST_F(RuntimeJson, ObjectKeysIgnoreCaseAndMissingMembersAreNoError)
{
    kiv_json_value* object = kiv_json_value_new_object(allocator.get());
    kiv_json_value* first = kiv_json_value_new_string(allocator.get(), kiv_byte_cursor_from_c_str("one"));
    // Success hands `first` over to the object, which is why the test never destroys it itself.
    ASSERT_EQ(kiv_json_value_add_to_object(object, kiv_byte_cursor_from_c_str("Region"), first), KIV_OP_SUCCESS);

    // "region" differs from the stored "Region" in case alone and so counts as a duplicate: the
    // add is refused rather than replacing the value.
    kiv_json_value* second = kiv_json_value_new_boolean(allocator.get(), true);
    kiv_reset_error();
    EXPECT_EQ(kiv_json_value_add_to_object(object, kiv_byte_cursor_from_c_str("region"), second), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), 0);                  // refused without an error
    EXPECT_EQ(print(object), R"({"Region":"one"})"); // unchanged
    EXPECT_TRUE(kiv_json_value_is_boolean(second));  // still the caller's
    // The refused value belongs to no object, so without this call the fixture would find memory
    // outstanding.
    kiv_json_value_destroy(second);

    kiv_byte_cursor found;
    ASSERT_EQ(
        kiv_json_value_get_string(kiv_json_value_get_from_object(object, kiv_byte_cursor_from_c_str("REGION")), &found),
        KIV_OP_SUCCESS);
    EXPECT_EQ(textOf(found), "one");
    EXPECT_EQ(kiv_json_value_get_from_object(object, kiv_byte_cursor_from_c_str("missing")), nullptr);
    EXPECT_EQ(kiv_json_value_get_from_object_c_str(object, "missing"), nullptr);
    EXPECT_EQ(kiv_last_error(), 0); // a missing member is not an error
    EXPECT_TRUE(kiv_json_value_has_key(object, kiv_byte_cursor_from_c_str("region")));
    // Removing a missing key fails without raising an error, so a caller has to look at the return
    // value, not at the last error.
    EXPECT_EQ(kiv_json_value_remove_from_object(object, kiv_byte_cursor_from_c_str("missing")), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), 0);
    // Removal also frees the member's value; nothing else in the test releases it.
    EXPECT_EQ(kiv_json_value_remove_from_object(object, kiv_byte_cursor_from_c_str("region")), KIV_OP_SUCCESS);
    EXPECT_EQ(print(object), "{}");

    kiv_json_value* array = kiv_json_value_new_array(allocator.get());
    // The null is the same as for a missing member. Only the last error tells a wrong type from an
    // absent key.
    EXPECT_EQ(kiv_json_value_get_from_object(array, kiv_byte_cursor_from_c_str("x")), nullptr);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT); // only a non-object raises
    EXPECT_FALSE(kiv_json_value_has_key(array, kiv_byte_cursor_from_c_str("x")));
    kiv_json_value_destroy(array);
    kiv_json_value_destroy(object);
}

TEST_F(RuntimeJson, ArrayIndexesAndTypes)
{
    kiv_json_value* array = parse(R"([1.5,false,"s"])");
    EXPECT_EQ(kiv_json_get_array_size(array), 3u);
    // The element still belongs to the array: it is used before the array is destroyed and never
    // destroyed on its own.
    kiv_json_value* last = kiv_json_get_array_element(array, 2);
    EXPECT_TRUE(kiv_json_value_is_string(last));
    kiv_reset_error();
    EXPECT_EQ(kiv_json_get_array_element(array, 3), nullptr);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_INDEX);

    // Both start with values other than the expected 1.5 and false, so the checks show that the
    // getters wrote them.
    double number = 0;
    bool flag = true;
    EXPECT_EQ(kiv_json_value_get_number(kiv_json_get_array_element(array, 0), &number), KIV_OP_SUCCESS);
    EXPECT_EQ(number, 1.5);
    EXPECT_EQ(kiv_json_value_get_boolean(kiv_json_get_array_element(array, 1), &flag), KIV_OP_SUCCESS);
    EXPECT_FALSE(flag);
    kiv_reset_error();
    EXPECT_EQ(kiv_json_value_get_number(last, &number), KIV_OP_ERR); // another type
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);

    kiv_json_value* object = kiv_json_value_new_object(allocator.get());
    kiv_reset_error();
    // An empty array would also have size 0, so it is the raised error that marks the wrong type.
    EXPECT_EQ(kiv_json_get_array_size(object), 0u);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(kiv_json_get_array_element(object, 0), nullptr);
    // The failed add takes no ownership, which lets the next line destroy the object exactly once.
    EXPECT_EQ(kiv_json_value_add_array_element(object, object), KIV_OP_ERR);
    kiv_json_value_destroy(object);

    ASSERT_EQ(kiv_json_value_add_array_element(array, kiv_json_value_new_boolean(allocator.get(), true)),
              KIV_OP_SUCCESS);
    EXPECT_EQ(print(array), R"([1.5,false,"s",true])");
    kiv_json_value_destroy(array);
    kiv_json_value_destroy(nullptr); // ignored
    EXPECT_FALSE(kiv_json_value_is_object(nullptr));
}

TEST_F(RuntimeJson, IterationStopsEarlyOrOnACallbackError)
{
    kiv_json_value* object = parse(R"({"a":1,"b":2,"c":3})");
    std::vector<std::string> seen;
    // The lambda captures nothing, so it converts to a C function pointer and gets its vector
    // through the user pointer. Clearing `more` ends the iteration after "a", and that still
    // counts as success.
    auto stopAtFirst = [](const kiv_byte_cursor* key, const kiv_json_value*, bool* more, void* user) -> int
    {
        static_cast<std::vector<std::string>*>(user)->push_back(textOf(*key));
        *more = false;
        return 0;
    };
    EXPECT_EQ(kiv_json_const_iterate_object(object, stopAtFirst, &seen), KIV_OP_SUCCESS);
    EXPECT_EQ(seen, std::vector<std::string>{"a"});

    seen.clear();
    // Returns 0 for "a", as one key is stored, then raises at "b", when there are two. The nonzero
    // result ends the iteration, so "c" is never visited.
    auto failAtSecond = [](const kiv_byte_cursor* key, const kiv_json_value*, bool*, void* user) -> int
    {
        auto* keys = static_cast<std::vector<std::string>*>(user);
        keys->push_back(textOf(*key));
        return keys->size() == 2 ? kiv_raise_error(KIV_ERROR_INVALID_STATE) : 0;
    };
    EXPECT_EQ(kiv_json_const_iterate_object(object, failAtSecond, &seen), KIV_OP_ERR);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_STATE); // the callback's error stays

    kiv_json_value* array = parse("[10,20,30]");
    std::vector<size_t> indexes;
    // Leaves `more` alone, which means the iteration goes on to the next element.
    auto all = [](size_t index, const kiv_json_value*, bool*, void* user) -> int
    {
        static_cast<std::vector<size_t>*>(user)->push_back(index);
        return 0;
    };
    EXPECT_EQ(kiv_json_const_iterate_array(array, all, &indexes), KIV_OP_SUCCESS);
    EXPECT_EQ(indexes, (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(kiv_json_const_iterate_array(object, all, &indexes), KIV_OP_ERR);
    kiv_json_value_destroy(array);
    kiv_json_value_destroy(object);
}

// A plain test without the fixture, because the module has to be stopped in the middle rather than
// in TearDown.
TEST(RuntimeJsonModule, CleanUpGivesOtherCjsonUsersMallocBack)
{
    TestAllocator allocator;
    kiv_json_module_init(allocator.get());
    kiv_json_value* value = kiv_json_value_new_from_string(allocator.get(), kiv_byte_cursor_from_c_str("[1]"));
    kiv_json_value_destroy(value);
    // Taken before the module stops and compared at the end: any later cJSON allocation through
    // this allocator would raise the count.
    size_t acquiredWhileStarted = allocator.acquired.size();
    kiv_json_module_cleanup();

    // Code outside the runtime, sharing the process's cJSON, after the runtime stopped.
    cJSON* outside = cJSON_Parse("{\"outside\":[1,2,3]}");
    ASSERT_NE(outside, nullptr);
    char* printed = cJSON_PrintUnformatted(outside);
    EXPECT_STREQ(printed, "{\"outside\":[1,2,3]}");
    // cJSON returns the printed text from its current allocation hooks. Plain free() matches it
    // because the cleanup put malloc and free back; with the module's hooks still installed it
    // would be the wrong call.
    free(printed);
    cJSON_Delete(outside);
    EXPECT_EQ(allocator.acquired.size(), acquiredWhileStarted); // nothing went through the stopped allocator
    EXPECT_EQ(allocator.outstanding, 0u);
}
} // namespace
