// GoldenText: the golden-file reader and the first-difference report.
#include "PostgreSQLODBC/support/GoldenText.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace OvrinTest
{
// Loads expected texts by case name and reports where another text departs from one. The reader
// goes through the file once and appends each line to the case opened last, so lines before the
// first header are dropped. The comparison takes two plain strings and knows nothing of the file
// format.
std::map<std::string, std::string> ReadGoldenCases(const std::string& in_path)
{
    std::ifstream file(in_path);
    if (!file.good())
    {
        throw std::runtime_error("cannot read " + in_path);
    }
    std::map<std::string, std::string> cases;
    std::string* current = nullptr;
    bool first = true;
    for (std::string line; std::getline(file, line);)
    {
        if (!line.empty() && '#' == line[0])
        {
            continue;
        }
        if (line.size() > 1 && '[' == line[0] && ']' == line.back())
        {
            const std::string name = line.substr(1, line.size() - 2);
            if (!cases.emplace(name, std::string()).second)
            {
                throw std::runtime_error("case " + name + " repeats in " + in_path);
            }
            current = &cases[name];
            first = true;
            continue;
        }
        if (nullptr != current)
        {
            // The line feed goes in before each line but the first, so the lines "a", "" and "b"
            // give "a\n\nb".
            if (!first)
            {
                *current += "\n";
            }
            *current += line;
            first = false;
        }
    }
    return cases;
}

std::string FirstDifference(const std::string& in_expected, const std::string& in_actual, std::size_t in_context)
{
    if (in_expected == in_actual)
    {
        return std::string();
    }
    const std::size_t shorter = std::min(in_expected.size(), in_actual.size());
    // Comparing only the shorter length keeps both ranges in bounds; "abc" against "abcd" gives 3.
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(in_expected.begin(), in_expected.begin() + static_cast<std::ptrdiff_t>(shorter),
                      in_actual.begin())
            .first -
        in_expected.begin());
    // The test keeps the unsigned subtraction from wrapping: with a context of 60, offset 10
    // starts at 0 and offset 100 at 40.
    const std::size_t from = at > in_context ? at - in_context : 0;
    auto around = [&](const std::string& in_text)
    {
        if (at >= in_text.size())
        {
            return in_text.substr(from) + "<END>";
        }
        return in_text.substr(from, at - from) + "<<<" + in_text.substr(at, in_context) + ">>>";
    };
    return "first difference at character " + std::to_string(at) + " (expected length " +
           std::to_string(in_expected.size()) + ", actual " + std::to_string(in_actual.size()) + ")\n  expected: ..." +
           around(in_expected) + "\n  actual:   ..." + around(in_actual);
}
} // namespace OvrinTest
