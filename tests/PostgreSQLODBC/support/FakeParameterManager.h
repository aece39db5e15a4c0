// A parameter manager that registers fake sources by number, as the ODBC layer does for a prepared statement's
// parameters.
#pragma once

#include "DSI/IParameterManager.h"
#include "PostgreSQLODBC/support/FakeParameterSource.h"

#include <map>
#include <memory>

namespace OvrinTest
{
class FakeParameterManager : public Ovrin::DSI::IParameterManager
{
public:
    ~FakeParameterManager() override;

    /// A new source of no type under the number (replacing one registered before).
    Ovrin::DSI::IParameterSource* RegisterParameter(std::uint16_t in_number) override;

    std::map<std::uint16_t, std::unique_ptr<FakeParameterSource>> registered;
};
} // namespace OvrinTest
