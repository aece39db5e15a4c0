// VUDResults: the results of one execution, pulling further results from the connection as the application moves
// on (SQLMoreResults).
#pragma once

#include "DSI/Client/DSIResults.h"

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class IStatement;
}

namespace PostgreSQLODBC
{
class VUDClient;

class VUDResults : public DSI::DSIResults
{
public:
    VUDResults(std::int32_t in_executionNumber, DSI::IStatement* in_statement);
    ~VUDResults() override;

    /// A result already in the list, else: after a result set, whatever its close reads on into the list (it is closed
    /// first when it was not), and no further result when that is none; otherwise the execution's next protocol
    /// result, filed here. The execution is finished when the next is a row count or there is none; a result set
    /// carries it on.
    bool Next() override;

    /// Empties the list; when it held results, the connection's pending results of the execution are dropped.
    void Clear();

    /// The client of the execution (set at every execution).
    void SetClient(VUDClient* in_client) { m_client = in_client; }

    /// Every result of the execution has been read from the connection: Next asks it no more.
    void MarkAllRead() { m_allRead = true; }

private:
    VUDClient* m_client = nullptr;
    std::int32_t m_executionNumber;
    DSI::IStatement* m_statement;
    bool m_allRead = false;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
