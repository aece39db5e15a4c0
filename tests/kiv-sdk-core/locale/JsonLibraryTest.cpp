// The SDK's own JSON library: kept texts of integers outside 32 bits, the 25-character print limit, number printing,
// nesting, termination and failure positions, strings and escapes, hooks, and its separation from the runtime's
// cJSON. The suite also runs under de_DE.UTF-8, where a locale-following number reader would stop at the ".".
#include "kiv-sdk-core/external/cjson/cJSON.h"

#include <cjson/cJSON.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
using namespace Kiv;

struct ItemDeleter
{
    void operator()(Kiv::cJSON* item) const { cJSON_QORVEX_Delete(item); }
};
using Item = std::unique_ptr<Kiv::cJSON, ItemDeleter>;

Item parse(const std::string& text)
{
    return Item(cJSON_QORVEX_ParseWithOpts(text.c_str(), nullptr, true));
}

// The printed text, or "null-result" when printing failed.
std::string print(const Kiv::cJSON* item, bool formatted = false)
{
    char* text = formatted ? cJSON_QORVEX_Print(item) : cJSON_QORVEX_PrintUnformatted(item);
    if (text == nullptr)
        return "null-result";
    std::string result(text);
    cJSON_QORVEX_free(text);
    return result;
}

TEST(KivJsonLibrary, IntegersOutside32BitsKeepTheirText)
{
    struct Case
    {
        std::string text;
        const char* kept; // null: no kept text
        int valueint;
        std::string printed;
    } cases[] = {
        {"9007199254740993", "9007199254740993", INT_MAX, "9007199254740993"}, // 2^53 + 1; a double prints 2^53
        {"2147483648", "2147483648", INT_MAX, "2147483648"},
        {"2147483647", nullptr, INT_MAX, "2147483647"},
        {"-2147483648", nullptr, INT_MIN, "-2147483648"},
        {"-2147483649", "-2147483649", INT_MIN, "-2147483649"},
        {"-9223372036854775808", "-9223372036854775808", INT_MIN, "-9223372036854775808"},
        {"2147483648.0", nullptr, INT_MAX, "2147483648"}, // not integer-shaped
        {"3e9", nullptr, INT_MAX, "3000000000"},
        {"1234567890123456789012345", "1234567890123456789012345", INT_MAX, "1234567890123456789012345"}, // 25
        {"123456789012345678901234567890", "123456789012345678901234567890", INT_MAX, "null-result"},
        {"-1.5", nullptr, -1, "-1.5"},
        {"0.1", nullptr, 0, "0.1"},
        {"1e400", nullptr, INT_MAX, "null"}, // infinite: printed as null
        {"-0", nullptr, 0, "-0"},
        {"1.2345678901234567", nullptr, 1, "1.2345678901234567"}, // 15 digits do not read back: 17
        {"0.30000000000000004", nullptr, 0, "0.3"},               // 15 digits read back within a relative epsilon
        {"123456.789", nullptr, 123456, "123456.789"},
    };
    for (const Case& c : cases)
    {
        Item item = parse(c.text);
        ASSERT_NE(item, nullptr) << c.text;
        EXPECT_TRUE(cJSON_QORVEX_IsNumber(item.get()));
        if (c.kept == nullptr)
            EXPECT_EQ(item->valuestring, nullptr) << c.text;
        else
            EXPECT_STREQ(item->valuestring, c.kept) << c.text;
        EXPECT_EQ(item->valueint, c.valueint) << c.text;
        EXPECT_EQ(print(item.get()), c.printed) << c.text;
    }
    // A 30-digit integer anywhere in a tree makes the whole print fail.
    Item tree = parse(R"({"a":[1,{"b":123456789012345678901234567890}]})");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(print(tree.get()), "null-result");
    EXPECT_EQ(print(tree.get(), true), "null-result");
}

TEST(KivJsonLibrary, CreateInt64AndDuplicate)
{
    Item big(cJSON_QORVEX_CreateInt64(5000000000LL));
    EXPECT_STREQ(big->valuestring, "5000000000");
    EXPECT_EQ(big->valueint, INT_MAX);
    EXPECT_EQ(big->valuedouble, 5000000000.0);
    EXPECT_EQ(print(big.get()), "5000000000");
    Item small(cJSON_QORVEX_CreateInt64(42));
    EXPECT_EQ(small->valuestring, nullptr);
    EXPECT_EQ(print(small.get()), "42");
    Item smallest(cJSON_QORVEX_CreateInt64(LLONG_MIN));
    EXPECT_EQ(print(smallest.get()), "-9223372036854775808");

    Item kept = parse("[9007199254740993,\"x\"]");
    Item copy(cJSON_QORVEX_Duplicate(kept.get(), true));
    EXPECT_EQ(print(copy.get()), "[9007199254740993,\"x\"]");
    EXPECT_NE(copy->child->valuestring, kept->child->valuestring); // the text is copied, not shared
    Item shallow(cJSON_QORVEX_Duplicate(kept.get(), false));
    EXPECT_EQ(print(shallow.get()), "[]");
    EXPECT_EQ(cJSON_QORVEX_Duplicate(nullptr, true), nullptr);
}

TEST(KivJsonLibrary, NestingUpTo1000)
{
    EXPECT_NE(parse(std::string(1000, '[') + std::string(1000, ']')), nullptr);
    EXPECT_EQ(parse(std::string(1001, '[') + std::string(1001, ']')), nullptr);
    std::string objects;
    for (int i = 0; i < 1000; ++i)
        objects += "{\"a\":";
    objects += "1" + std::string(1000, '}');
    EXPECT_NE(parse(objects), nullptr);
    EXPECT_EQ(parse("{\"a\":" + objects + "}"), nullptr);
}

TEST(KivJsonLibrary, TerminationAndFailurePositions)
{
    struct Case
    {
        std::string text;
        bool requireTerminator;
        bool parses;
        size_t end; // where the end pointer points
    } cases[] = {
        {"{} \t\n", true, true, 5}, // white space up to the end: at the terminator
        {"{} x", true, false, 3},   // another byte: the failure is at it
        {"{} x", false, true, 2},   // without the requirement: just after the value
        {"", true, false, 0},       // nothing to parse
        {"[1,]", true, false, 3},   // a missing element
        {"{\"a\" 1}", true, false, 5},
        {"\"abc", true, false, 1}, // an unterminated string
        {"nul", true, false, 0},
        {"-", true, false, 0},              // strtod takes nothing
        {"01", true, true, 2},              // leading zeros are read
        {"\xEF\xBB\xBF[1]", true, true, 6}, // a byte-order mark is skipped
    };
    for (const Case& c : cases)
    {
        const char* end = nullptr;
        Item item(cJSON_QORVEX_ParseWithOpts(c.text.c_str(), &end, c.requireTerminator));
        EXPECT_EQ(item != nullptr, c.parses) << c.text;
        ASSERT_NE(end, nullptr) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text.c_str()), c.end) << c.text;
    }
    // Over a length: only the bytes given are read; the terminator must lie within them.
    const char text[] = "[1][2]";
    EXPECT_NE(Item(cJSON_QORVEX_ParseWithLengthOpts(text, 3, nullptr, false)), nullptr);
    EXPECT_EQ(Item(cJSON_QORVEX_ParseWithLengthOpts(text, 3, nullptr, true)), nullptr);
}

TEST(KivJsonLibrary, StringsEscapesAndPrintForms)
{
    Item item = parse(R"({"k\u00e9y":"a\"b\\c\/d\b\f\n\r\t\u0001 \ud83d\ude00 \u20ac"})");
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->child->string, "k\xc3\xa9y");
    EXPECT_STREQ(cJSON_QORVEX_GetStringValue(item->child), "a\"b\\c/d\b\f\n\r\t\x01 \xf0\x9f\x98\x80 \xe2\x82\xac");
    EXPECT_EQ(print(item.get()),
              "{\"k\xc3\xa9y\":\"a\\\"b\\\\c/d\\b\\f\\n\\r\\t\\u0001 \xf0\x9f\x98\x80 \xe2\x82\xac\"}");

    for (const char* bad : {R"("\ude00")", R"("\ud83d")", R"("\ud83dx")", R"("\x")", R"("\u12g4")"})
        EXPECT_EQ(parse(bad), nullptr) << bad; // lone surrogates, unknown escapes, bad hex

    Item tree = parse(R"({"a":[1,2,{}],"b":{"c":null,"d":true},"e":[]})");
    EXPECT_EQ(print(tree.get(), true),
              "{\n\t\"a\":\t[1, 2, {\n\t\t}],\n\t\"b\":\t{\n\t\t\"c\":\tnull,\n\t\t\"d\":\ttrue\n\t},"
              "\n\t\"e\":\t[]\n}");
    EXPECT_EQ(print(tree.get()), R"({"a":[1,2,{}],"b":{"c":null,"d":true},"e":[]})");
}

TEST(KivJsonLibrary, ObjectsAndTypeTests)
{
    Item object(cJSON_QORVEX_CreateObject());
    EXPECT_TRUE(cJSON_QORVEX_AddItemToObject(object.get(), "Name", cJSON_QORVEX_CreateString("first")));
    EXPECT_TRUE(cJSON_QORVEX_AddItemToObject(object.get(), "name", cJSON_QORVEX_CreateNumber(2)));
    EXPECT_FALSE(cJSON_QORVEX_AddItemToObject(object.get(), "self", object.get()));
    EXPECT_FALSE(cJSON_QORVEX_AddItemToObject(object.get(), nullptr, nullptr));
    EXPECT_EQ(cJSON_QORVEX_CreateString(nullptr), nullptr);
    // Case-sensitive lookups: "name" is the number, "Name" the string.
    EXPECT_TRUE(cJSON_QORVEX_IsNumber(cJSON_QORVEX_GetObjectItemCaseSensitive(object.get(), "name")));
    EXPECT_TRUE(cJSON_QORVEX_IsString(cJSON_QORVEX_GetObjectItemCaseSensitive(object.get(), "Name")));
    EXPECT_EQ(cJSON_QORVEX_GetObjectItemCaseSensitive(object.get(), "NAME"), nullptr);
    EXPECT_EQ(cJSON_QORVEX_GetObjectItemCaseSensitive(nullptr, "name"), nullptr);

    EXPECT_TRUE(cJSON_QORVEX_ReplaceItemInObjectCaseSensitive(object.get(), "Name", cJSON_QORVEX_CreateNumber(1)));
    EXPECT_EQ(print(object.get()), R"({"Name":1,"name":2})"); // in place
    Kiv::cJSON* orphan = cJSON_QORVEX_CreateNumber(3);
    EXPECT_FALSE(cJSON_QORVEX_ReplaceItemInObjectCaseSensitive(object.get(), "missing", orphan));
    cJSON_QORVEX_Delete(orphan); // still the caller's
    EXPECT_EQ(cJSON_QORVEX_GetArraySize(object.get()), 2);
    EXPECT_EQ(cJSON_QORVEX_GetArraySize(nullptr), 0);

    Item values = parse(R"([true,false,null,1,"s",[],{}])");
    Kiv::cJSON* v = values->child;
    EXPECT_TRUE(cJSON_QORVEX_IsTrue(v) && cJSON_QORVEX_IsBool(v) && v->valueint == 1);
    v = v->next;
    EXPECT_TRUE(cJSON_QORVEX_IsBool(v) && !cJSON_QORVEX_IsTrue(v));
    v = v->next;
    EXPECT_TRUE(cJSON_QORVEX_IsNull(v));
    EXPECT_TRUE(cJSON_QORVEX_IsNumber(v->next) && cJSON_QORVEX_IsString(v->next->next));
    EXPECT_TRUE(cJSON_QORVEX_IsArray(v->next->next->next) && cJSON_QORVEX_IsObject(v->next->next->next->next));
    EXPECT_FALSE(cJSON_QORVEX_IsNull(nullptr) || cJSON_QORVEX_IsInvalid(nullptr) || cJSON_QORVEX_IsBool(nullptr));
    EXPECT_EQ(cJSON_QORVEX_GetStringValue(v), nullptr);
}

int g_allocations = 0;
void* countingMalloc(size_t size)
{
    ++g_allocations;
    return std::malloc(size);
}

TEST(KivJsonLibrary, HooksAndTheRuntimesCjsonStaySeparate)
{
    cJSON_QORVEX_Hooks hooks = {countingMalloc, std::free};
    cJSON_QORVEX_InitHooks(&hooks);
    g_allocations = 0;
    Item item = parse(R"({"a":"text","b":[1,2,3]})");
    std::string text = print(item.get(), true); // a growing print buffer without realloc
    EXPECT_GT(g_allocations, 5);
    cJSON_QORVEX_InitHooks(nullptr);

    // Debian's cJSON, which the runtime uses, is another library: its own parser and its case-insensitive lookup.
    ::cJSON* theirs = ::cJSON_Parse(R"({"Key":9007199254740993})");
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(::cJSON_GetObjectItem(theirs, "key"), nullptr);
    EXPECT_EQ(::cJSON_GetObjectItem(theirs, "Key")->valuestring, nullptr); // no kept text there
    ::cJSON_Delete(theirs);
    Item ours = parse(R"({"Key":9007199254740993})");
    EXPECT_EQ(cJSON_QORVEX_GetObjectItemCaseSensitive(ours.get(), "key"), nullptr);
    EXPECT_STREQ(cJSON_QORVEX_GetObjectItemCaseSensitive(ours.get(), "Key")->valuestring, "9007199254740993");
}
} // namespace
