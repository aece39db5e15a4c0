// The fetch benchmarks' synthetic result: a scripted backend's answer of N rows x 6 columns (integer, bigint,
// numeric(18,4), varchar(32), timestamp, double) with varied texts.
#pragma once

#include "PostgreSQLODBC/support/FakeBackend.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace OvrinBench
{
/// The row description and in_rows rows, as the backend sends them.
inline std::string SixColumnAnswer(int in_rows)
{
    constexpr int COLUMNS = 6;
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(in_rows) * COLUMNS);
    char text[64];
    for (int i = 0; i < in_rows; ++i)
    {
        texts.push_back(std::to_string(i));
        texts.push_back(std::to_string(9000000000LL + i));
        std::snprintf(text, sizeof(text), "%d.%04d", i % 100000, i % 10000);
        texts.push_back(text);
        std::snprintf(text, sizeof(text), "name-%08d-%08d", i, in_rows - i);
        texts.push_back(text);
        std::snprintf(text, sizeof(text), "2026-%02d-%02d %02d:%02d:%02d.%06d", 1 + i % 12, 1 + i % 28, i % 24, i % 60,
                      (i / 60) % 60, i % 1000000);
        texts.push_back(text);
        std::snprintf(text, sizeof(text), "%.6f", i * 1.25);
        texts.push_back(text);
    }
    std::vector<std::vector<const char*>> rows(static_cast<std::size_t>(in_rows));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < COLUMNS; ++c)
            rows[r].push_back(texts[r * COLUMNS + static_cast<std::size_t>(c)].c_str());
    return OvrinTest::FakeRows(
        {{"i", 23}, {"b", 20}, {"n", 1700, (18 << 16) + 4 + 4}, {"v", 1043, 36}, {"t", 1114}, {"d", 701}}, rows);
}
} // namespace OvrinBench
