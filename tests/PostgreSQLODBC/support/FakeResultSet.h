// The test stand-in for the driver's result sets behind the protocol client's result-set seam: it records what the
// client handed it and answers row counts and parameter descriptions from the borrowed protocol result.
#pragma once

#include "PostgreSQLODBC/API/VUDResultSetSeam.h"

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
class VUDResultSet
{
public:
    VUDClient* client = nullptr;
    pg_result* result = nullptr; // borrowed: the client keeps and releases it
    bool describes = false;
    bool odbc3 = false;
    std::int32_t executionNumber = -1;
    std::uint64_t maxRows = 0;
    std::uint64_t rowCount = ~std::uint64_t(0); // the count added through AddRowCount (all bits: none yet)
};
} // namespace PostgreSQLODBC
} // namespace Ovrin

namespace OvrinTest
{
/// One line per result set the seam made, in order.
struct MadeResultSet
{
    pg_result* result;
    bool describes;
    std::int32_t executionNumber;
    std::uint64_t maxRows;
};

/// Every result set the seam made since the last ClearMadeResultSets.
const std::vector<MadeResultSet>& MadeResultSets();
void ClearMadeResultSets();

/// The number of fake result sets alive now.
int LiveResultSets();
} // namespace OvrinTest
