// One parameter set without parameters, for executions of statements that have no markers.
#pragma once

#include "DSI/IParameterSet.h"

#include <cstdint>
#include <vector>

namespace OvrinTest
{
class EmptyParameterSet : public Ovrin::DSI::IParameterSetIter, public Ovrin::DSI::IParameterSet
{
public:
    bool Next() override { return !m_done && (m_done = true); }
    Ovrin::DSI::IParameterSet* GetParameterSet() override { return this; }
    std::uint64_t GetParameterSetIndex() override { return 1; }
    std::uint64_t GetParameterSetCount() override { return 1; }
    bool IsEmpty() override { return true; }
    void GetParamSources(std::vector<Ovrin::DSI::IParameterSource*>& out_sources) override { out_sources.clear(); }
    std::uint16_t GetTotalNumParams() override { return 0; }

private:
    bool m_done = false;
};
} // namespace OvrinTest
