// The compile-time checks of the serverless operation table.
#include "kiv-zelvane-serverless/ZelvaneServerlessServiceClientModel.h"

#include <cstddef>
#include <iterator>
#include <string_view>

namespace
{
constexpr std::string_view kOperations[] = {
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS) #NAME,
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
};
static_assert(std::size(kOperations) == 56, "the serverless API has 56 operations");
static_assert(kOperations[18] == "GetCredentials", "GetCredentials is the 19th operation");

// The service's order happens to be the alphabetical one: a row out of it is a row copied wrongly.
constexpr bool InServiceOrder()
{
    for (size_t i = 1; i < std::size(kOperations); ++i)
        if (!(kOperations[i - 1] < kOperations[i]))
            return false;
    return true;
}
static_assert(InServiceOrder(), "the operations stand in the service's (alphabetical) order");
} // namespace
