// Checks a runtime library's error table or log-subject list whole against its golden file (one line per code or
// id: number, name, and the text where the library gives one): dense, in order, every given name and text, the
// library's name in every debug text, and reachable through the registries while registered.
#pragma once

#include "TestPaths.h"

#include "kiv-c-common/error.h"
#include "kiv-c-common/logging.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace CloudTest
{
struct GoldenTableRow
{
    int64_t id = 0;
    std::string name; // empty: the row has no name of its own
    std::string text; // empty: the row has no text of its own
};

/// The rows of a golden file below tests/; lines starting with "#" are comments.
inline std::vector<GoldenTableRow> ReadGoldenTable(const std::string& relativePath)
{
    std::ifstream file(OvrinTest::BesideTestProgram(
        (std::string(OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR)) + "/" + relativePath).c_str()));
    std::vector<GoldenTableRow> rows;
    std::string line;
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        size_t first = line.find('\t');
        size_t second = line.find('\t', first + 1);
        rows.push_back(GoldenTableRow{std::stoll(line.substr(0, first)), line.substr(first + 1, second - first - 1),
                                      line.substr(second + 1)});
    }
    return rows;
}

inline void ExpectErrorTableMatchesGolden(const kiv_error_info_list* list, const std::string& library,
                                          const std::string& goldenPath)
{
    std::vector<GoldenTableRow> rows = ReadGoldenTable(goldenPath);
    ASSERT_FALSE(rows.empty()) << goldenPath;
    ASSERT_EQ(list->count, rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const kiv_error_info& info = list->error_list[i];
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(info.code, rows[0].id + static_cast<int64_t>(i)); // dense, in code order
        EXPECT_EQ(info.code, rows[i].id);
        if (!rows[i].name.empty())
        {
            EXPECT_STREQ(info.name, rows[i].name.c_str());
        }
        if (!rows[i].text.empty())
        {
            EXPECT_STREQ(info.message, rows[i].text.c_str());
        }
        EXPECT_STRNE(info.message, "");
        EXPECT_EQ(info.library_name, library);
        EXPECT_EQ(info.debug_message, library + ": " + info.name + ", " + info.message);
    }
    kiv_register_error_info(list);
    for (const GoldenTableRow& row : rows)
        EXPECT_STREQ(kiv_error_str(static_cast<int>(row.id)), list->error_list[row.id - rows[0].id].message);
    kiv_unregister_error_info(list);
    EXPECT_STREQ(kiv_error_str(static_cast<int>(rows[0].id)), "Unknown Error Code");
}

inline void ExpectSubjectListMatchesGolden(const kiv_log_subject_info_list* list, const std::string& goldenPath)
{
    std::vector<GoldenTableRow> rows = ReadGoldenTable(goldenPath);
    ASSERT_FALSE(rows.empty()) << goldenPath;
    ASSERT_EQ(list->count, rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const kiv_log_subject_info& info = list->subject_list[i];
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(info.subject_id, rows[0].id + static_cast<int64_t>(i));
        EXPECT_STREQ(info.subject_name, rows[i].name.c_str());
        if (!rows[i].text.empty())
        {
            EXPECT_STREQ(info.subject_description, rows[i].text.c_str());
        }
        EXPECT_STRNE(info.subject_description, "");
    }
    kiv_register_log_subject_info_list(list);
    for (const GoldenTableRow& row : rows)
        EXPECT_STREQ(kiv_log_subject_name(static_cast<kiv_log_subject_t>(row.id)), row.name.c_str());
    kiv_unregister_log_subject_info_list(list);
    EXPECT_STREQ(kiv_log_subject_name(static_cast<kiv_log_subject_t>(rows[0].id)), "Unknown");
}
} // namespace CloudTest
