// One configuration parameter of a workgroup.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_CONFIG_PARAMETER(ZVS_MEMBER, ZVS_LIST)                                                                     \
    ZVS_MEMBER(String, ParameterKey, "parameterKey")                                                                   \
    ZVS_MEMBER(String, ParameterValue, "parameterValue")

class ConfigParameter
{
    KIV_JSON_RECORD(ConfigParameter, ZVS_CONFIG_PARAMETER)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
