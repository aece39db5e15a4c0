// The JSON texts built into the program from this folder: partitions.json and one rule set per file of rulesets/.
#pragma once

#include <cstddef>

namespace Kiv
{
namespace EndpointData
{
/// A file's text with its terminating zero: size counts the zero, which the rule engine's JSON reader accepts.
struct JsonText
{
    const char* name; // the file name without ".json"
    const char* text;
    size_t size;
};

/// partitions.json.
const JsonText& Partitions() noexcept;
/// The number of files in rulesets/.
size_t RuleSetCount() noexcept;
/// The rule set number i (below RuleSetCount()) in file-name order.
const JsonText& RuleSetAt(size_t i) noexcept;
/// The rule set of rulesets/<name>.json, or null.
const JsonText* FindRuleSet(const char* name) noexcept;
} // namespace EndpointData
} // namespace Kiv
