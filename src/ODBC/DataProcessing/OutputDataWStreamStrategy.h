// OutputDataWStreamStrategy: delivers character data in another encoding than the application's by re-encoding it
// through a stream converter, piece by piece, never assembling the whole value.
#pragma once

#include "ODBC/DataProcessing/OutputDataMultipartStrategy.h"
#include "Support/EncodingType.h"

#include <memory>

namespace Ovrin
{
namespace Support
{
class IWStreamConverter;
}

namespace ODBC
{
class OutputDataWStreamStrategy : public OutputDataMultipartStrategy
{
public:
    /// SQL_C_CHAR and SQL_C_WCHAR targets are terminated here; the stream converter fills them to the last byte.
    OutputDataWStreamStrategy(OutputDataMultipartConverter* in_converter, OutputDataSourceAdaptor* in_source,
                              short in_cType, Support::EncodingType in_targetEncoding, bool in_computeLength);
    ~OutputDataWStreamStrategy() override;

    /// A NULL value after a first piece, or a source that makes no progress, throws ODBCInternalException
    /// "InvalidSrcData". A text target receives as many whole code units as fit before its terminator of one code
    /// unit, a character cut between two pieces where only its first units fit (the first half of a surrogate pair,
    /// the first bytes of a multi-byte sequence), so every call with room for one unit and the terminator moves on. A
    /// text target without that room moves nothing on: it gets the terminator when one fits, the converted length
    /// from this call's start to the end of the value and result 2 (at the start of a value: an empty value whose
    /// terminator fits is whole, a NULL value is delivered as such). A cut piece's length is the converted bytes from
    /// its start to the end of the value, also without read-ahead.
    ConverterOutput Convert(long* out_length, long* out_indicator) override;

    /// The stream converter back to its fresh state.
    void ChildReInitialize() override;

private:
    /// How a target was filled.
    enum class Fill
    {
        FULL,      // more of the value remains
        ENDED,     // the value ended in it
        NULL_VALUE // the value is NULL (nothing placed)
    };

    /// Converts into the stream's current target from the source, fetching pieces; out_placed gets the bytes placed.
    Fill FillTarget(bool& io_final, std::uint32_t& out_placed);

    /// The converted length from this call's start to the end of the value, reading ahead within the extra budget
    /// when allowed (the read bytes are consumed), else SQL_NO_TOTAL.
    std::int64_t CalculateLengthToEnd(std::int64_t in_bytesPlaced);

    /// The bytes placed plus the rest of the value converted into scratch targets, reading at most in_budget source
    /// bytes ahead (then the count so far); uses up the stream.
    std::int64_t ReadAheadLength(std::int64_t in_bytesPlaced, long in_budget);

    /// The length of a cut piece: with read-ahead, CalculateLengthToEnd; without it (SQLGetData), the value's length
    /// less what earlier calls delivered, known from the first cut piece on: the value is then counted once and
    /// started over, and the next call drops what the first delivered.
    std::int64_t LengthToEnd(std::uint32_t in_placed);

    /// A text target without room for one code unit besides the terminator: nothing taken from the value, the
    /// terminator written when in_terminatorFits.
    ConverterOutput ConvertWithoutRoom(bool in_terminatorFits, long* out_length, long* out_indicator);

    /// The value's converted length through a stream converter of its own, the source restarted; SQL_NULL_DATA for
    /// a NULL value.
    std::int64_t CountValue(long* out_indicator);

    long m_pieceSize;
    Support::EncodingType m_sourceEncoding;
    Support::EncodingType m_targetEncoding;
    bool m_terminated;   // each target ends with a zero code unit written here (character targets)
    std::int64_t m_unit; // bytes of one code unit of the target encoding
    std::unique_ptr<Support::IWStreamConverter> m_stream;
    std::int64_t m_total = -4;    // the value's converted length once counted, SQL_NO_TOTAL before
    std::int64_t m_delivered = 0; // converted bytes of the value delivered by earlier calls
    std::int64_t m_skip = 0;      // converted bytes to drop before the next piece (after a start over)
};
} // namespace ODBC
} // namespace Ovrin
