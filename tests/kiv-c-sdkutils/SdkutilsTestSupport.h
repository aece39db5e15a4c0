// What the sdk-utilities tests share: an allocator that counts live blocks and scribbles over every block it takes
// back (so a read after release shows), a runtime logger that records the library's messages, and a fixture that runs
// each test between the library's start and clean-up and checks that nothing was left allocated.
#pragma once

#include "kiv-c-common/unit/CursorText.h"

#include "TestPaths.h"
#include "kiv-c-common/array_list.h"
#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-sdkutils/endpoints_rule_engine.h"
#include "kiv-c-sdkutils/partitions.h"
#include "kiv-c-sdkutils/sdkutils.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct PoisoningAllocator
{
    kiv_allocator base{};
    std::map<void*, size_t> blocks; // live blocks and their sizes
    std::mutex lock;

    PoisoningAllocator()
    {
        base.mem_acquire = &PoisoningAllocator::acquire;
        base.mem_release = &PoisoningAllocator::release;
        base.impl = this;
    }
    PoisoningAllocator(const PoisoningAllocator&) = delete;
    PoisoningAllocator& operator=(const PoisoningAllocator&) = delete;

    kiv_allocator* get() { return &base; }
    size_t outstanding()
    {
        std::lock_guard<std::mutex> guard(lock);
        return blocks.size();
    }

    static PoisoningAllocator* self(kiv_allocator* a) { return static_cast<PoisoningAllocator*>(a->impl); }
    static void* acquire(kiv_allocator* a, size_t size)
    {
        void* block = malloc(size);
        std::lock_guard<std::mutex> guard(self(a)->lock);
        self(a)->blocks[block] = size;
        return block;
    }
    static void release(kiv_allocator* a, void* ptr)
    {
        std::lock_guard<std::mutex> guard(self(a)->lock);
        auto found = self(a)->blocks.find(ptr);
        if (found != self(a)->blocks.end())
        {
            memset(ptr, 0xDB, found->second);
            self(a)->blocks.erase(found);
        }
        free(ptr);
    }
};

// Records every line at error level or above as "<subject>: <text>".
struct CapturingLogger
{
    static int log(kiv_logger* logger, kiv_log_level level, kiv_log_subject_t subject, const char* format, ...)
    {
        char line[512];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        self(logger)->lines.push_back(std::to_string(subject) + ": " + line);
        return 0;
    }
    static kiv_log_level level(kiv_logger*, kiv_log_subject_t) { return KIV_LL_ERROR; }
    static void cleanUp(kiv_logger*) {}
    static CapturingLogger* self(kiv_logger* logger) { return static_cast<CapturingLogger*>(logger->p_impl); }

    kiv_logger_vtable vtable = {log, level, cleanUp, nullptr};
    kiv_logger logger = {&vtable, nullptr, this};
    std::vector<std::string> lines;
};

// The line the capturing logger records for a message under a subject.
inline std::string logLine(kiv_log_subject_t subject, const std::string& message)
{
    return std::to_string(subject) + ": " + message;
}

// The lines of messages logged under the subject; a message written "PARSING ...", "GENERAL ..." or "RESOLVE ..."
// is logged under the parsing, general or resolution subject instead.
inline std::vector<std::string> logLines(kiv_log_subject_t subject, const std::vector<std::string>& messages)
{
    const std::pair<const char*, kiv_log_subject_t> markers[] = {{"PARSING ", KIV_LS_SDKUTILS_ENDPOINTS_PARSING},
                                                                 {"GENERAL ", KIV_LS_SDKUTILS_ENDPOINTS_GENERAL},
                                                                 {"RESOLVE ", KIV_LS_SDKUTILS_ENDPOINTS_RESOLVE}};
    std::vector<std::string> lines;
    for (const std::string& message : messages)
    {
        std::string line = logLine(subject, message);
        for (const auto& [marker, marked] : markers)
        {
            if (message.rfind(marker, 0) == 0)
                line = logLine(marked, message.substr(strlen(marker)));
        }
        lines.push_back(line);
    }
    return lines;
}

// Item i of a runtime list of T.
template <typename T> T* itemAt(const kiv_array_list* list, size_t i)
{
    void* item = nullptr;
    kiv_array_list_get_at_ptr(list, &item, i);
    return static_cast<T*>(item);
}

// The text of a file under tests/.
inline std::string readTestFile(const std::string& relative)
{
    std::string path = std::string(OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR)) + "/" + relative;
    FILE* file = fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    std::string text;
    if (file == nullptr)
        return text;
    char chunk[4096];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
        text.append(chunk, got);
    fclose(file);
    return text;
}

// Two partitions for the engine and function tests: the default "kiv" with listed regions (one overriding its DNS
// suffix) and a pattern, and one without FIPS or dual stack.
inline const char* kTestPartitions = R"({"version":"1.1","partitions":[
 {"id":"kiv","regionRegex":"^kv\\-\\w+\\-\\d+$",
  "outputs":{"name":"kiv","dnsSuffix":"kiv.test","dualStackDnsSuffix":"dual.kiv.test","supportsFIPS":true,
             "supportsDualStack":true,"implicitGlobalRegion":"kv-central-1"},
  "regions":{"kv-central-1":{},"kiv-global":{"description":"global"},"kv-test-1":{"dnsSuffix":"other.kiv.test"}}},
 {"id":"kiv-sealed","regionRegex":"^se\\-\\w+\\-\\d+$",
  "outputs":{"name":"kiv-sealed","dnsSuffix":"sealed.test","dualStackDnsSuffix":"dual.sealed.test",
             "supportsFIPS":false,"supportsDualStack":false,"implicitGlobalRegion":"se-north-1"},
  "regions":{}}]})";

// A value in a short form: "s:text", "o:json", "b:true", "n:1.5", "a:[s:x,n:1]", "none" or "any".
inline std::string describeValue(const kiv_endpoints_value& value)
{
    switch (value.type)
    {
    case KIV_ENDPOINTS_VALUE_STRING:
        return "s:" + textOf(value.v.owning_cursor_string.cur);
    case KIV_ENDPOINTS_VALUE_OBJECT:
        return "o:" + textOf(value.v.owning_cursor_object.cur);
    case KIV_ENDPOINTS_VALUE_BOOLEAN:
        return value.v.boolean ? "b:true" : "b:false";
    case KIV_ENDPOINTS_VALUE_NUMBER:
    {
        char number[32];
        snprintf(number, sizeof(number), "n:%g", value.v.number);
        return number;
    }
    case KIV_ENDPOINTS_VALUE_ARRAY:
    {
        std::string items;
        for (size_t i = 0; i < kiv_array_list_length(&value.v.array); ++i)
            items += (i == 0 ? "" : ",") + describeValue(*itemAt<kiv_endpoints_value>(&value.v.array, i));
        return "a:[" + items + "]";
    }
    case KIV_ENDPOINTS_VALUE_NONE:
        return "none";
    default:
        return "any";
    }
}

// The symbolic name of a registered error code ("KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED"), from its debug text.
inline std::string errorName(int code)
{
    std::string debug = kiv_error_debug_str(code);
    size_t start = debug.find(": ");
    size_t end = debug.find(", ");
    return start == std::string::npos || end == std::string::npos ? debug : debug.substr(start + 2, end - start - 2);
}

// A parameter of a request context.
struct Param
{
    std::string name;
    enum Kind
    {
        STRING,
        BOOLEAN,
        STRING_ARRAY
    } kind;
    std::string text;
    bool flag;
    std::vector<std::string> list;
};

inline Param str(const std::string& name, const std::string& value)
{
    return Param{name, Param::STRING, value, false, {}};
}
inline Param flag(const std::string& name, bool value)
{
    return Param{name, Param::BOOLEAN, "", value, {}};
}
inline Param list(const std::string& name, const std::vector<std::string>& values)
{
    return Param{name, Param::STRING_ARRAY, "", false, values};
}

// A result in one text: "url: ...", then "properties: ..." when there are any and one "header <name>: v1;v2" line
// per header in name order; or "error: <message>".
inline std::string describeResolved(const kiv_endpoints_resolved_endpoint* resolved)
{
    kiv_byte_cursor text;
    if (kiv_endpoints_resolved_endpoint_get_type(resolved) == KIV_ENDPOINTS_RESOLVED_ERROR)
    {
        kiv_endpoints_resolved_endpoint_get_error(resolved, &text);
        return "error: " + textOf(text);
    }
    kiv_endpoints_resolved_endpoint_get_url(resolved, &text);
    std::string result = "url: " + textOf(text);
    kiv_endpoints_resolved_endpoint_get_properties(resolved, &text);
    if (text.len > 0)
        result += "\nproperties: " + textOf(text);
    const kiv_hash_table* headers = nullptr;
    kiv_endpoints_resolved_endpoint_get_headers(resolved, &headers);
    std::vector<std::string> lines;
    for (kiv_hash_iter iter = kiv_hash_iter_begin(headers); !kiv_hash_iter_done(&iter); kiv_hash_iter_next(&iter))
    {
        std::string line =
            "header " + textOf(kiv_byte_cursor_from_string(static_cast<const kiv_string*>(iter.element.key))) + ":";
        const auto* values = static_cast<const kiv_array_list*>(iter.element.value);
        for (size_t i = 0; i < kiv_array_list_length(values); ++i)
        {
            kiv_string* value = nullptr;
            kiv_array_list_get_at(values, &value, i);
            line += (i == 0 ? " " : ";") + textOf(kiv_byte_cursor_from_string(value));
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    for (const std::string& line : lines)
        result += "\n" + line;
    return result;
}

class SdkutilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kiv_sdkutils_library_init(allocator.get());
        kiv_logger_set(&logger.logger);
        kiv_reset_error();
    }
    void TearDown() override
    {
        kiv_logger_set(nullptr);
        kiv_sdkutils_library_clean_up();
        EXPECT_EQ(allocator.outstanding(), 0u) << "blocks left allocated";
    }
    kiv_allocator* alloc() { return allocator.get(); }

    kiv_endpoints_request_context* contextOf(const std::vector<Param>& params)
    {
        kiv_endpoints_request_context* context = kiv_endpoints_request_context_new(alloc());
        for (const Param& p : params)
        {
            int result = KIV_OP_SUCCESS;
            if (p.kind == Param::STRING)
                result = kiv_endpoints_request_context_add_string(alloc(), context, cursorOf(p.name), cursorOf(p.text));
            else if (p.kind == Param::BOOLEAN)
                result = kiv_endpoints_request_context_add_boolean(alloc(), context, cursorOf(p.name), p.flag);
            else
            {
                std::vector<kiv_byte_cursor> cursors;
                for (const std::string& value : p.list)
                    cursors.push_back(cursorOf(value));
                result = kiv_endpoints_request_context_add_string_array(alloc(), context, cursorOf(p.name),
                                                                        cursors.data(), cursors.size());
            }
            EXPECT_EQ(result, KIV_OP_SUCCESS) << p.name;
        }
        return context;
    }

    // The rule set resolved with the parameters over the partitions: describeResolved's text, or "FAILED <code>".
    std::string resolve(const std::string& ruleset_text, const std::vector<Param>& params,
                        const std::string& partitions_text = kTestPartitions)
    {
        kiv_endpoints_ruleset* ruleset = kiv_endpoints_ruleset_new_from_string(alloc(), cursorOf(ruleset_text));
        kiv_partitions_config* partitions = kiv_partitions_config_new_from_string(alloc(), cursorOf(partitions_text));
        EXPECT_NE(ruleset, nullptr) << ruleset_text;
        EXPECT_NE(partitions, nullptr);
        if (ruleset == nullptr || partitions == nullptr)
        {
            kiv_endpoints_ruleset_release(ruleset);
            kiv_partitions_config_release(partitions);
            return "UNPARSED";
        }
        kiv_endpoints_rule_engine* engine = kiv_endpoints_rule_engine_new(alloc(), ruleset, partitions);
        kiv_endpoints_ruleset_release(ruleset);
        kiv_partitions_config_release(partitions);
        kiv_endpoints_request_context* context = contextOf(params);
        kiv_endpoints_resolved_endpoint* resolved = nullptr;
        kiv_reset_error();
        std::string result;
        if (kiv_endpoints_rule_engine_resolve(engine, context, &resolved) == KIV_OP_SUCCESS)
            result = describeResolved(resolved);
        else
            result = "FAILED " + errorName(kiv_last_error());
        kiv_endpoints_resolved_endpoint_release(resolved);
        kiv_endpoints_request_context_release(context);
        kiv_endpoints_rule_engine_release(engine);
        return result;
    }

    PoisoningAllocator allocator;
    CapturingLogger logger;
};
