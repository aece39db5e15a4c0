// EmptyParameterSet, EmptyParamSetIter and EmptyParamSetStatusSet: what a batch gives the query executor in place of
// the ODBC layer's parameter sets: exactly one set, without parameters, with one status slot.
#pragma once

#include "DSI/IParameterSet.h"

namespace Ovrin
{
namespace DSI
{
namespace Internal
{
class EmptyParameterSet : public IParameterSet
{
public:
    ~EmptyParameterSet() override;

    /// Empties the list.
    void GetParamSources(std::vector<IParameterSource*>& out_sources) override;
    std::uint16_t GetTotalNumParams() override { return 0; }
};

/// The iterator is also the one set it yields.
class EmptyParamSetIter : public EmptyParameterSet, public IParameterSetIter
{
public:
    EmptyParamSetIter() : m_started(false) {}
    ~EmptyParamSetIter() override;

    /// True the first time, false afterwards.
    bool Next() override;
    IParameterSet* GetParameterSet() override { return this; }
    std::uint64_t GetParameterSetIndex() override { return 1; }
    std::uint64_t GetParameterSetCount() override { return 1; }
    bool IsEmpty() override { return false; }

private:
    bool m_started;
};

/// Only set number 1 exists; another number raises the assertion exception "in_statusIndex == 1".
class EmptyParamSetStatusSet : public IParameterSetStatusSet
{
public:
    explicit EmptyParamSetStatusSet(DSIParamSetStatus in_status) : m_status(in_status) {}
    ~EmptyParamSetStatusSet() override;

    DSIParamSetStatus GetStatus(std::uint64_t in_statusIndex) override;
    void SetStatus(std::uint64_t in_statusIndex, DSIParamSetStatus in_status) override;
    std::uint64_t GetStatusSetCount() const override { return 1; }
    bool IsEmpty() override { return false; }

private:
    DSIParamSetStatus m_status;
};
} // namespace Internal
} // namespace DSI
} // namespace Ovrin
