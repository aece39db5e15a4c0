// OutputDataConverter: the base of the converters that deliver one value into one application buffer: the
// connection, the value's source, the diagnostics and the row and column reported with warnings.
#pragma once

#include "ODBC/DataProcessing/ConverterOutput.h"
#include "ODBC/DataProcessing/OutputDataSourceAdaptor.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class IConnection;
}
namespace Support
{
class SqlData;
}

namespace ODBC
{
class DiagManager;

/// Used by one thread at a time, under the statement's lock.
class OutputDataConverter
{
public:
    OutputDataConverter(DSI::IConnection& in_connection, Support::AutoPtr<OutputDataSourceAdaptor> in_source,
                        DiagManager* in_diagnostics, unsigned short in_number);
    virtual ~OutputDataConverter();

    OutputDataConverter(const OutputDataConverter&) = delete;
    OutputDataConverter& operator=(const OutputDataConverter&) = delete;

    /// The column or parameter number (from 1).
    unsigned short GetColumn() const { return m_number; }

    /// The source takes another value (output parameters).
    void ResetSqlData(Support::SqlData& in_value) { m_source->ResetSqlData(&in_value); }

    /// SQL_NULL_DATA into the indicator; without one, CONVERTER_OUTPUT_NULL_NO_INDICATOR.
    ConverterOutput SetTargetNull(long* out_indicator) const;
    ConverterOutput SetTargetNull(long* out_indicator, unsigned long in_row, unsigned short in_column) const;

    void SetRow(long in_row) { m_row = in_row; }
    long GetRow() const { return m_row; }
    OutputDataSourceAdaptor& GetSource() const { return *m_source; }
    DSI::IConnection& GetConnection() const { return m_connection; }
    DiagManager* GetDiagnostics() const { return m_diagnostics; }

private:
    DSI::IConnection& m_connection;
    Support::AutoPtr<OutputDataSourceAdaptor> m_source;
    DiagManager* m_diagnostics; // not owned
    long m_row;
    unsigned short m_number;
};
} // namespace ODBC
} // namespace Ovrin
