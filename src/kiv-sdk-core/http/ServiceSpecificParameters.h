// Parameters of one service request that travel, under a shared pointer, with its HTTP request.
#pragma once

#include <map>
#include <string>

namespace Kiv
{
namespace Http
{
class ServiceSpecificParameters
{
public:
    std::map<std::string, std::string> parameterMap;
};
} // namespace Http
} // namespace Kiv
