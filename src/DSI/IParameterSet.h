// IParameterSet, IParameterSetIter and IParameterSetStatusSet: the parameter sets of one execution as the ODBC layer
// hands them to a query executor, and the status the executor reports for each set.
#pragma once

#include <cstdint>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IParameterSource;

/// The outcome of one parameter set (the ODBC layer maps it to the application's SQL_PARAM codes).
enum DSIParamSetStatus : std::int32_t
{
    DSI_PARAMSET_SUCCESS = 0,
    DSI_PARAMSET_SUCCESS_WITH_INFO = 1,
    DSI_PARAMSET_UNUSED = 2, // not executed
    DSI_PARAMSET_DIAG_UNAVAILABLE = 3,
    DSI_PARAMSET_ERROR = 4
};

/// The parameters of one set.
class IParameterSet
{
public:
    virtual ~IParameterSet();

    /// Replaces the list's contents with the set's parameter sources (not owned by the caller).
    virtual void GetParamSources(std::vector<IParameterSource*>& out_sources) = 0;
    virtual std::uint16_t GetTotalNumParams() = 0;
};

/// Walks the parameter sets; set numbers count from 1.
class IParameterSetIter
{
public:
    virtual ~IParameterSetIter();

    /// Moves to the next set: whether there is one.
    virtual bool Next() = 0;
    virtual IParameterSet* GetParameterSet() = 0;
    virtual std::uint64_t GetParameterSetIndex() = 0;
    virtual std::uint64_t GetParameterSetCount() = 0;
    virtual bool IsEmpty() = 0;
};

/// The status of each set, by set number (from 1).
class IParameterSetStatusSet
{
public:
    virtual ~IParameterSetStatusSet();
    virtual DSIParamSetStatus GetStatus(std::uint64_t in_statusIndex) = 0;
    virtual void SetStatus(std::uint64_t in_statusIndex, DSIParamSetStatus in_status) = 0;
    virtual std::uint64_t GetStatusSetCount() const = 0;
    virtual bool IsEmpty() = 0;
};
} // namespace DSI
} // namespace Ovrin
