// The index of the JSON texts that the build turns into constants (see EmbedJson.cmake).
#include "kiv-endpoints/EndpointData.h"

#include <cstring>

namespace Kiv
{
namespace EndpointData
{
extern const JsonText kPartitionsText;
#define KIV_RULESET_TEXT(SYMBOL) extern const JsonText SYMBOL;
#include "RuleSetIndex.inc"

namespace
{
// Null-terminated so that an empty rulesets/ still gives a valid array.
const JsonText* const s_rulesets[] = {
#define KIV_RULESET_TEXT(SYMBOL) &SYMBOL,
#include "RuleSetIndex.inc"
    nullptr,
};
constexpr size_t kRuleSetCount = sizeof(s_rulesets) / sizeof(s_rulesets[0]) - 1;
} // namespace

const JsonText& Partitions() noexcept
{
    return kPartitionsText;
}

size_t RuleSetCount() noexcept
{
    return kRuleSetCount;
}

const JsonText& RuleSetAt(size_t i) noexcept
{
    return *s_rulesets[i];
}

const JsonText* FindRuleSet(const char* name) noexcept
{
    for (size_t i = 0; i < kRuleSetCount; ++i)
    {
        if (std::strcmp(s_rulesets[i]->name, name) == 0)
            return s_rulesets[i];
    }
    return nullptr;
}
} // namespace EndpointData
} // namespace Kiv
