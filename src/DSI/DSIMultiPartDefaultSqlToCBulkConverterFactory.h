// DSIMultiPartDefaultSqlToCBulkConverterFactory: the default bulk converter factory of a connection that has no
// bulk converters of its own: two range factories, SQL type codes 39 to 60 and 61 to 80.
#pragma once

#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TDWType.h"

namespace Ovrin
{
namespace DSI
{
class IConnection;

namespace Impl
{
/// Makes the two parts from the default tables.
struct DefaultSqlToCBulkBuilderFuncGenerator
{
    static Support::AutoPtr<Support::ISqlToCBulkConverterFactory> CreateFirstPart(IConnection& in_connection);
    static Support::AutoPtr<Support::ISqlToCBulkConverterFactory> CreateSecondPart(IConnection& in_connection);
};
} // namespace Impl

/// The generator makes the part for SQL type codes up to 60 and the part for 61 and above.
template <typename Generator = Impl::DefaultSqlToCBulkBuilderFuncGenerator>
class DSIMultiPartDefaultSqlToCBulkConverterFactory : public Support::ISqlToCBulkConverterFactory
{
public:
    /// Makes the first part, then the second (the first is freed again when the second fails).
    explicit DSIMultiPartDefaultSqlToCBulkConverterFactory(IConnection& in_connection)
        : m_firstPart(Generator::CreateFirstPart(in_connection)),
          m_secondPart(Generator::CreateSecondPart(in_connection))
    {
    }

    /// Deletes the second part, then the first.
    ~DSIMultiPartDefaultSqlToCBulkConverterFactory() override = default;

    /// The answer of the part of the source's SQL type; null when the pair has no bulk converter.
    Support::AutoPtr<Support::ISqlToCBulkConverter> Create(const Support::SqlTypeMetadata& in_source,
                                                           const Support::SqlCTypeMetadata& in_target,
                                                           Support::IWarningListener& in_listener) override
    {
        if (in_source.GetTDWType() < Support::TDW_SQL_DOUBLE)
            return m_firstPart->Create(in_source, in_target, in_listener);
        return m_secondPart->Create(in_source, in_target, in_listener);
    }

private:
    Support::AutoPtr<Support::ISqlToCBulkConverterFactory> m_firstPart;
    Support::AutoPtr<Support::ISqlToCBulkConverterFactory> m_secondPart;
};
} // namespace DSI
} // namespace Ovrin
