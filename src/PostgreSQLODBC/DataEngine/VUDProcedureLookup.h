// VUDProcedureLookup: the catalog rows of a called procedure, read through the connection's protocol client.
#pragma once

#include "PostgreSQLODBC/DataEngine/VUDProcedureCall.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ILogger;
}

namespace PostgreSQLODBC
{
class VUDClient;

class VUDProcedureLookup
{
public:
    /// The lookup's text: $1 the schema (empty: the session's current schema), $2 the procedure.
    static const char* const QUERY;

    /// The rows of the procedures of that name in the named schema (the current one when the call names none), by
    /// the names as the catalog stores them. Runs under the admitted execution number, the names sent as
    /// parameters; whatever was pending for the execution is read away after it. Admitting the number fails as
    /// the client says; a lookup the server refuses gives no row (logged), never an error.
    static std::vector<VUDProcedureRow> Run(VUDClient& io_client, const VUDCallName& in_name,
                                            std::int32_t in_executionNumber, Support::ILogger* in_log);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
