// SingleRowConversionListener: the last posted result, cloned.
#include "TypedDataWrapper/SingleRowConversionListener.h"

#include "TypedDataWrapper/ConversionResult.h"

namespace Ovrin
{
namespace Support
{
SingleRowConversionListener::~SingleRowConversionListener()
{
    delete m_result;
}

void SingleRowConversionListener::Post(const ConversionResult& in_result)
{
    ConversionResult* copy = in_result.Clone();
    if (copy != m_result)
        delete m_result;
    m_result = copy;
}
} // namespace Support
} // namespace Ovrin
