// DataSource: a value handed out piece by piece.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class DataRequest;

/// A source answers a request with a piece (it fills the request's holder and returns the bytes of the value that
/// remained at the requested offset, the piece included, or SQL_NO_TOTAL), with NULL (the holder's NULL flag, result
/// 0) or with the default (the request's default flag, result 0).
class DataSource
{
public:
    virtual ~DataSource();
    virtual std::int64_t RetrieveData(DataRequest& io_request) = 0;
};
} // namespace Support
} // namespace Ovrin
