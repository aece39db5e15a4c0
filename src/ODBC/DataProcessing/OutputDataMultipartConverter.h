// OutputDataMultipartConverter: delivers character and binary values in pieces over successive calls through the
// strategy that fits the C type and the encodings (copy, re-encoding or SQL-to-C conversion through a window).
#pragma once

#include "ODBC/DataProcessing/OutputDataConverter.h"
#include "ODBC/DataProcessing/OutputDataMultipartStrategy.h"

#include <memory>

namespace Ovrin
{
namespace DSI
{
class IResult;
}

namespace ODBC
{
class OutputDataMultipartConverter : public OutputDataConverter
{
public:
    OutputDataMultipartConverter(DSI::IConnection& in_connection, Support::AutoPtr<OutputDataSourceAdaptor> in_source,
                                 DiagManager* in_diagnostics, unsigned short in_number, bool in_computeLength);
    ~OutputDataMultipartConverter() override;

    /// A character, wide-character or binary SQL type into SQL_C_CHAR, SQL_C_WCHAR or SQL_C_BINARY.
    static bool RequiresMultipartConverter(DSI::IConnection& in_connection, short in_sqlType, short in_cType);

    /// Over a result cell (column from 1). With in_askSemantics (bound columns; never SQLGetData) the driver's
    /// semantics decide for the column whether a value that does not fit may be read ahead to tell its length;
    /// without, it is not.
    static std::unique_ptr<OutputDataMultipartConverter>
    MakeNewResultSetMultipartConverter(DSI::IConnection& in_connection, DiagManager* in_diagnostics,
                                       unsigned short in_column, DSI::IResult* in_result, bool in_askSemantics);

    /// Over an output parameter's value (complete, given out once per restart); the driver's semantics decide
    /// whether a value that does not fit may be read ahead to tell its length.
    static std::unique_ptr<OutputDataMultipartConverter>
    MakeNewOutputParameterMultipartConverter(DSI::IConnection& in_connection, DiagManager* in_diagnostics,
                                             unsigned short in_parameter, Support::SqlData* in_value);

    /// The strategy for a C type, replacing the previous one.
    void InitializeStrategy(short in_cType);

    /// Restarts the source and the strategy for a new value.
    void StartNewValue();

    /// The strategy (null before InitializeStrategy).
    OutputDataMultipartStrategy* GetStrategy() const { return m_strategy.get(); }

    /// Delivers the next piece into the target for the row: the caller turns 1 into 22002 and 2 into 01004.
    ConverterOutput Convert(Support::SqlCData& io_target, long in_row, long* out_length, long* out_indicator);

private:
    std::unique_ptr<OutputDataMultipartStrategy> m_strategy;
    bool m_computeLength;
};
} // namespace ODBC
} // namespace Ovrin
