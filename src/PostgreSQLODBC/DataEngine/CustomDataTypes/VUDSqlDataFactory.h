// VUDSqlDataFactory: chooses the text-backed holder of each SQL type that the service sends as text.
#pragma once

#include "TypedDataWrapper/SqlDataFactory.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
class VUDSqlDataFactory : public Support::SqlDataFactory
{
public:
    VUDSqlDataFactory();
    ~VUDSqlDataFactory() override;

    /// A new holder (no text, default value) for BIT, the numbers, DATE, TIME, TIMESTAMP, INTERVAL DAY TO SECOND
    /// and GUID; empty for every other type (character, binary, the other intervals, custom): the standard holder.
    Support::AutoPtr<Support::SqlData> CreateNewCustomSqlData(const Support::SqlTypeMetadata& in_metadata) override;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
