// FixedWidthCellConverter: converts one whole cell of the current row of a result into a C buffer in one step.
#pragma once

#include "ODBC/DataProcessing/OutputDataFixedWidthConverter.h"

#include <cstdint>
#include <string>

namespace Ovrin
{
namespace DSI
{
class IConnection;
class IResult;
} // namespace DSI

namespace Support
{
class SqlCDataPool;
}

namespace ODBC
{
class DiagManager;

/// Used by one thread at a time, under the statement's lock.
class FixedWidthCellConverter : public OutputDataFixedWidthConverter
{
public:
    /// Over the cell of a column (from 1) of the result's current row; the source cell is made for the column's
    /// metadata by the connection's SQL data factory.
    FixedWidthCellConverter(DSI::IConnection& in_connection, DSI::IResult* in_result, DiagManager* in_diagnostics,
                            std::uint16_t in_column);
    ~FixedWidthCellConverter() override;

    /// Points the converter at a target and builds the SQL-to-C converter for it (always anew).
    void Build(Support::SqlCData& in_target);

    /// The C type the converter was built for; 0 before Build.
    std::int16_t GetCType() const { return m_cType; }

    /// The cell's whole text as C CHAR or C WCHAR (in_cType) converted anew into a scratch buffer of in_bytes bytes
    /// (descriptor from the pool; the target and converter of Build stay): the bytes of its code units, no
    /// terminator. False, with nothing written, for a NULL, for a value whose length the source cannot tell, and for
    /// a conversion that answers anything but success.
    bool ConvertWholeText(Support::SqlCDataPool& in_pool, std::int16_t in_cType, std::int64_t in_bytes,
                          std::string& out_text);

private:
    std::int16_t m_cType;
};
} // namespace ODBC
} // namespace Ovrin
