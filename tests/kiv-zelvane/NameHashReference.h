// The whole-table check of a warehouse model's name-hash constants: the compiled constants printed as the lines that
// golden/name_hashes.py derives independently from the wire texts, compared with its checked-in output.
#pragma once

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

namespace CloudTest
{
struct NameHashConstant
{
    const char* mapper;     // the mapper namespace
    const char* identifier; // the constant's name without "_HASH"
    int value;              // the error code or enumeration value
    const char* text;       // the text as the service spells it
    int hash;               // the compiled constant
};

/// reference: the file's path below the tests folder.
template <size_t N>
void ExpectConstantsMatchReference(const NameHashConstant (&constants)[N], const std::string& reference)
{
    std::ostringstream compiled;
    for (const NameHashConstant& c : constants)
        compiled << c.mapper << " " << c.identifier << " " << c.value << " " << c.text << " " << c.hash << "\n";
    std::ifstream file(OvrinTest::BesideTestProgram((std::string(OVRIN_TEST_SOURCE_DIR) + "/" + reference).c_str()));
    ASSERT_TRUE(file.is_open()) << reference;
    std::ostringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(compiled.str(), expected.str());
}
} // namespace CloudTest
