// MemBulkConverterFactory: the in-memory test driver's bulk converter factory: the tree's SQL-to-C functors in the
// typed data model's bulk converter for the pairs of MemBulkPairs.def and the character pairs, writing ODBC length
// values or, with the "BulkOdbcLengths" switch off, the column segments' own conventions; and the one-time failure
// of the "BulkFailure" switch.
#pragma once

#include "TypedDataWrapper/ISqlToCBulkConverter.h"

#include <atomic>
#include <cstdint>

namespace Ovrin
{
namespace MemoryDriver
{
class MemConnection;

class MemBulkConverterFactory : public Support::ISqlToCBulkConverterFactory
{
public:
    explicit MemBulkConverterFactory(MemConnection& in_connection);
    ~MemBulkConverterFactory() override;

    /// Null for a pair the driver has no bulk converter for (the ODBC layer then converts row by row). The
    /// converter of the column an armed failure concerns throws ErrorException (the failure's SQLSTATE,
    /// "MemBulkConversionFailure" with its text) at its row, before converting anything of that segment, and disarms
    /// the failure.
    Support::AutoPtr<Support::ISqlToCBulkConverter> Create(const Support::SqlTypeMetadata& in_source,
                                                           const Support::SqlCTypeMetadata& in_target,
                                                           Support::IWarningListener& in_listener) override;

    /// How many times Create was called (tests see when the ODBC layer builds its bulk processors again).
    std::uint64_t GetCreateCount() const { return m_createCount.load(); }

private:
    MemConnection& m_connection;
    std::atomic<std::uint64_t> m_createCount;
};
} // namespace MemoryDriver
} // namespace Ovrin
