// The requests of the management operations whose members are a parameter bag (every operation but the four the
// driver calls, whose requests have typed members of their own): one class per Parameters row of
// ZelvaneOperations.def, named after the operation with the suffix Request.
#pragma once

#include "kiv-zelvane/ZelvaneParameterRequest.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
#define ZV_REQUEST_Members(NAME)
#define ZV_REQUEST_Parameters(NAME)                                                                                    \
    class NAME##Request : public ZelvaneParameterRequest                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        ~NAME##Request() override;                                                                                     \
        /** The operation's name. */                                                                                   \
        const char* GetServiceRequestName() const override { return #NAME; }                                           \
    };
#define ZELVANE_OP(NAME, RESULT_KIND, REQUEST_KIND) ZV_REQUEST_##REQUEST_KIND(NAME)
#include "kiv-zelvane/ZelvaneOperations.def"
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
