// The default response body stream: an iostream over a string buffer that it makes and frees with the SDK's memory
// functions.
#pragma once

#include <istream>
#include <sstream>

namespace Kiv
{
namespace Utils
{
namespace Stream
{
class DefaultUnderlyingStream : public std::iostream
{
public:
    DefaultUnderlyingStream();
    ~DefaultUnderlyingStream() override;
    DefaultUnderlyingStream(const DefaultUnderlyingStream&) = delete;
    DefaultUnderlyingStream& operator=(const DefaultUnderlyingStream&) = delete;
};
} // namespace Stream
} // namespace Utils
} // namespace Kiv
