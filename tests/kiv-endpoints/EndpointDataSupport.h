// What the endpoint-data tests share: the runtime started around each test, the parsed partitions text, and the
// golden case table.
#pragma once

#include "kiv-endpoints/EndpointData.h"

#include "kiv-c-common/json.h"
#include "kiv-c-sdkutils/sdkutils.h"

#include <stdio.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

inline kiv_byte_cursor cursorOf(const std::string& text)
{
    return kiv_byte_cursor_from_array(text.data(), text.size());
}

inline std::string textOf(const kiv_byte_cursor& cursor)
{
    return cursor.len == 0 ? std::string() : std::string(reinterpret_cast<const char*>(cursor.ptr), cursor.len);
}

inline std::string readFile(const std::string& path)
{
    std::string text;
    if (FILE* file = fopen(path.c_str(), "rb"))
    {
        char chunk[4096];
        size_t got = 0;
        while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
            text.append(chunk, got);
        fclose(file);
    }
    return text;
}

inline std::string goldenPath(const std::string& file)
{
    return std::string(OVRIN_TEST_SOURCE_DIR) + "/kiv-endpoints/golden/" + file;
}

// One line of golden/cases.txt: the rule set's name and its parameters as written.
struct GoldenCase
{
    std::string line;
    std::string ruleset;
    std::vector<std::string> params;
};

inline std::vector<GoldenCase> goldenCases()
{
    std::vector<GoldenCase> cases;
    std::istringstream lines(readFile(goldenPath("cases.txt")));
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        GoldenCase c{line, "", {}};
        std::istringstream words(line);
        words >> c.ruleset;
        for (std::string word; words >> word;)
            c.params.push_back(word);
        cases.push_back(c);
    }
    return cases;
}

// The runtime's JSON module and error tables exist during each test.
class EndpointDataTest : public ::testing::Test
{
protected:
    void SetUp() override { kiv_sdkutils_library_init(kiv_default_allocator()); }
    void TearDown() override { kiv_sdkutils_library_clean_up(); }
};
