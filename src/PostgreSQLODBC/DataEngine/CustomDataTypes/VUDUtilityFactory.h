// VUDUtilityFactory: hands the typed-data layer the driver's holder and converter factories.
#pragma once

#include "TypedDataWrapper/UtilityFactory.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Every other product is the base's.
class VUDUtilityFactory : public Support::UtilityFactory
{
public:
    VUDUtilityFactory();
    ~VUDUtilityFactory() override;

    /// A new VUDSqlConverterFactory, owned by the caller.
    Support::AutoPtr<Support::SqlConverterFactory> CreateSqlConverterFactory() override;

    /// A new VUDSqlDataFactory, owned by the caller.
    Support::AutoPtr<Support::SqlDataFactory> CreateSqlDataFactory() override;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
