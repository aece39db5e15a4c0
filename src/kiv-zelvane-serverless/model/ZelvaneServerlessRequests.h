// The requests of the serverless operations whose classes the operation table makes (ZelvaneServerlessOperations.def,
// rows marked Generated): each names its operation (its target header "ZelvaneServerless.<Op>") and sends the JSON
// member bag of its base, ZelvaneServerlessRequest::BodyMembers().
#pragma once

#include "kiv-zelvane-serverless/ZelvaneServerlessRequest.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
#define ZVS_REQUEST_CLASS_Own(NAME)
#define ZVS_REQUEST_CLASS_Generated(NAME)                                                                              \
    class NAME##Request : public ZelvaneServerlessRequest                                                              \
    {                                                                                                                  \
    public:                                                                                                            \
        ~NAME##Request() override;                                                                                     \
        const char* GetServiceRequestName() const override { return #NAME; }                                           \
    };
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS) ZVS_REQUEST_CLASS_##CLASSES(NAME)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
#undef ZVS_REQUEST_CLASS_Own
#undef ZVS_REQUEST_CLASS_Generated
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
