// VUDCredentials: the record's construction and its key function.
#include "PostgreSQLODBC/Kelm/VUDCredentials.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
VUDCredentials::VUDCredentials(const std::string& in_accessKeyId, const std::string& in_secretKey,
                               const std::string& in_sessionToken)
    : KelmCredentials(in_accessKeyId, in_secretKey, in_sessionToken)
{
}

VUDCredentials::~VUDCredentials() = default;
} // namespace PostgreSQLODBC
} // namespace Ovrin
