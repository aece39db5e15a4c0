// IConversionListener: receives the results that value functors post for the value being converted.
#pragma once

namespace Ovrin
{
namespace Support
{
class ConversionResult;

class IConversionListener
{
public:
    virtual ~IConversionListener();

    /// One result of the current value; the poster keeps ownership of it.
    virtual void Post(const ConversionResult& in_result) = 0;
};
} // namespace Support
} // namespace Ovrin
