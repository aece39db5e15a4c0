// SingleRowConversionListener: keeps a copy of the last result posted for one single-value conversion.
#pragma once

#include "TypedDataWrapper/IConversionListener.h"

namespace Ovrin
{
namespace Support
{
/// Made on the stack of one conversion; the last result posted wins.
class SingleRowConversionListener : public IConversionListener
{
public:
    SingleRowConversionListener() : m_result(nullptr) {}

    /// Deletes a result still kept.
    ~SingleRowConversionListener() override;

    /// Keeps a Clone of the result and deletes the copy kept before.
    void Post(const ConversionResult& in_result) override;

    /// Hands the kept result to the caller (null when nothing was posted); the listener keeps nothing afterwards.
    ConversionResult* TakeResult()
    {
        ConversionResult* result = m_result;
        m_result = nullptr;
        return result;
    }

    /// The kept result, still owned by the listener.
    const ConversionResult* GetResult() const { return m_result; }

    SingleRowConversionListener(const SingleRowConversionListener&) = delete;
    SingleRowConversionListener& operator=(const SingleRowConversionListener&) = delete;

private:
    ConversionResult* m_result;
};
} // namespace Support
} // namespace Ovrin
