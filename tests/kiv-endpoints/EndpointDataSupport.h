// What the endpoint-data tests share: the runtime started around each test, the parsed partitions text, and the
// golden case table.
#pragma once

#include "kiv-c-sdkutils/SdkutilsTestSupport.h"

#include "kiv-endpoints/EndpointData.h"

#include "kiv-c-common/json.h"
#include "kiv-c-sdkutils/sdkutils.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

inline std::string goldenPath(const std::string& file)
{
    return "kiv-endpoints/golden/" + file;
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
    std::istringstream lines(readTestFile(goldenPath("cases.txt")));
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
