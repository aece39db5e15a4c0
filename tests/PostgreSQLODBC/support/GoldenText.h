// GoldenText: reading named golden texts and showing where a text first departs from its golden.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace OvrinTest
{
/// Reads a golden file of named cases: a line "[name]" starts a case, the lines up to the next "[" line or the
/// end are its text (joined with line feeds, without the last one); lines beginning with "#" are comments. Throws
/// std::runtime_error when the file cannot be read or a name repeats.
std::map<std::string, std::string> ReadGoldenCases(const std::string& in_path);

/// Empty when the texts are equal; otherwise the offset of the first differing character (or the end of the shorter
/// text) with up to in_context characters of each text around it, and both lengths.
std::string FirstDifference(const std::string& in_expected, const std::string& in_actual, std::size_t in_context = 60);
} // namespace OvrinTest
