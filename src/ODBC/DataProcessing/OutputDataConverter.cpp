// OutputDataConverter: construction and the NULL indicator.
#include "ODBC/DataProcessing/OutputDataConverter.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
OutputDataConverter::OutputDataConverter(DSI::IConnection& in_connection,
                                         Support::AutoPtr<OutputDataSourceAdaptor> in_source,
                                         DiagManager* in_diagnostics, unsigned short in_number)
    : m_connection(in_connection), m_source(std::move(in_source)), m_diagnostics(in_diagnostics), m_row(0),
      m_number(in_number)
{
}

OutputDataConverter::~OutputDataConverter() = default;

ConverterOutput OutputDataConverter::SetTargetNull(long* out_indicator) const
{
    if (!out_indicator)
        return CONVERTER_OUTPUT_NULL_NO_INDICATOR;
    *out_indicator = SQL_NULL_DATA;
    return CONVERTER_OUTPUT_DONE;
}

ConverterOutput OutputDataConverter::SetTargetNull(long* out_indicator, unsigned long, unsigned short) const
{
    return SetTargetNull(out_indicator);
}
} // namespace ODBC
} // namespace Ovrin
