// The fake parameter manager.
#include "PostgreSQLODBC/support/FakeParameterManager.h"

namespace OvrinTest
{
using namespace Ovrin;

// The registered map owns the sources handed out here, so a returned pointer holds until its
// number is registered again or the manager goes.
FakeParameterManager::~FakeParameterManager() = default;

DSI::IParameterSource* FakeParameterManager::RegisterParameter(std::uint16_t in_number)
{
    std::unique_ptr<FakeParameterSource>& slot = registered[in_number];
    slot.reset(new FakeParameterSource(0, in_number, Support::AutoPtr<Support::SqlTypeMetadata>()));
    return slot.get();
}
} // namespace OvrinTest
