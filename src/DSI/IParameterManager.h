// IParameterManager and IParameterModifier: how a query executor reaches the parameters of its statement: to declare
// and describe them after a prepare, and to look at them before an execution.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class IParameterSource;

/// Handed to IQueryExecutor::PopulateParameters; implemented by the ODBC layer.
class IParameterManager
{
public:
    virtual ~IParameterManager();

    /// The description of parameter in_number (from 1), made on first use; the same source for repeated calls,
    /// still the manager's.
    virtual IParameterSource* RegisterParameter(std::uint16_t in_number) = 0;
};

/// Handed to IQueryExecutor::UpdateParameters; implemented by the ODBC layer.
class IParameterModifier
{
public:
    virtual ~IParameterModifier();

    /// Parameter in_number (from 1), still the modifier's; null beyond the parameter count.
    virtual IParameterSource* GetParameter(std::uint16_t in_number) = 0;
};
} // namespace DSI
} // namespace Ovrin
