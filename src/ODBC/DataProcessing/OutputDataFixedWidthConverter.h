// OutputDataFixedWidthConverter: converts a whole output-parameter value into its application buffer in one call.
#pragma once

#include "ODBC/DataProcessing/OutputDataConverter.h"

#include <memory>

namespace Ovrin
{
namespace Support
{
class ISqlToCConverter;
class SqlCData;
} // namespace Support

namespace ODBC
{
class OutputDataFixedWidthConverter : public OutputDataConverter
{
public:
    OutputDataFixedWidthConverter(DSI::IConnection& in_connection, Support::AutoPtr<OutputDataSourceAdaptor> in_source,
                                  DiagManager* in_diagnostics, unsigned short in_number);
    ~OutputDataFixedWidthConverter() override;

    /// Over an output parameter's value.
    static std::unique_ptr<OutputDataFixedWidthConverter>
    MakeNewOutputParameterFixedWidthConverter(DSI::IConnection& in_connection, DiagManager* in_diagnostics,
                                              unsigned short in_parameter, Support::SqlData* in_value);

    /// The target (null: unchanged); the SQL-to-C converter is rebuilt when the target's C type changed.
    void UpdateTargetData(Support::SqlCData* in_target);

    /// The target, with the SQL-to-C converter built anew for it: a converter keeps the buffer length it was built
    /// with, so a target whose length changed needs a new one even for the same C type.
    void RebuildTargetData(Support::SqlCData& in_target);

    /// Converts the whole value: warnings become diagnostics of (row, number), errors are raised; the length is the
    /// converted length (SQL_NO_TOTAL when the source could not tell), written before a NULL is reported.
    ConverterOutput ConvertFixedWidthType(long* out_length, long* out_indicator, long in_row);

private:
    Support::AutoPtr<Support::ISqlToCConverter> m_sqlToC;
    Support::SqlCData* m_target; // not owned
    short m_cType;               // the converter's
};
} // namespace ODBC
} // namespace Ovrin
