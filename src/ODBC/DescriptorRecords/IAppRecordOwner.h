// IAppRecordOwner: what an application descriptor record reads of its descriptor (the binding type and the captured
// bind offset) and tells it (that one of its fields changed).
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
class IAppRecordOwner
{
public:
    virtual ~IAppRecordOwner();

    /// SQL_DESC_BIND_TYPE: SQL_BIND_BY_COLUMN or the length of one row of a row-wise binding.
    virtual std::uint64_t GetBindType() const = 0;
    /// The value SQL_DESC_BIND_OFFSET_PTR pointed to when the last execution or rowset fetch started.
    virtual std::int64_t GetCapturedBindOffset() const = 0;
    /// Record n's field changed.
    virtual void OnRecordChanged(unsigned short in_recNumber) = 0;
};
} // namespace ODBC
} // namespace Ovrin
