// FloatConverter: the error of a floating text that the bulk cells refuse.
#include "PostgreSQLODBC/DataEngine/Bulk/FloatConverter.h"

#include "Support/Assertions.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
Support::ErrorException RefuseFloatText(const char* in_text, std::size_t in_length)
{
    try
    {
        // The strict read SQLGetData's holders make raises the error, built in one place.
        (void)Support::NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(in_text, in_length, true,
                                                                                              nullptr);
    }
    catch (const Support::ErrorException& e)
    {
        return e;
    }
    OVRIN_ASSERT_MSG(false, "%s", "a refused floating text that the strict read accepts");
    return Support::ErrorException(Support::DIAG_GENERAL_ERROR, Support::SUPPORT_ERROR, Support::ovrin_wstring());
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
