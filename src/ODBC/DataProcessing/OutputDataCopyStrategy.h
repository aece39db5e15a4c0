// OutputDataCopyStrategy: delivers character data whose encoding is the application's by copying its bytes, code
// units of N bytes at a time; bytes that do not fit are held back and served on the next call without a new read.
#pragma once

#include "ODBC/DataProcessing/OutputDataMultipartStrategy.h"

#include <cstdint>
#include <memory>

namespace Ovrin
{
namespace DSI
{
class IConnection;
}

namespace ODBC
{
template <std::int8_t N> class OutputDataCopyStrategy : public OutputDataMultipartStrategy
{
    static_assert(1 == N || 2 == N || 4 == N, "code units of 1, 2 or 4 bytes");

public:
    OutputDataCopyStrategy(OutputDataMultipartConverter* in_converter, OutputDataSourceAdaptor* in_source,
                           short in_cType, bool in_computeLength);
    ~OutputDataCopyStrategy() override;

    /// Reads at least 16 bytes at a time; a NULL value after a first piece, or an empty piece while the source
    /// claims more, throws ODBCInternalException "InvalidSrcData".
    ConverterOutput Convert(long* out_length, long* out_indicator) override;

    /// No held-back bytes, the source has more.
    void ChildReInitialize() override;

    std::uint32_t GetHeldBackBytes() const { return m_heldBack; }

private:
    /// The indicator 0 and the length: what this call wrote when it is the last piece, else the bytes from this
    /// piece to the end of the value when known (read ahead within the extra budget when allowed), else
    /// SQL_NO_TOTAL.
    void SetLengthAndIndicatorPointers(long* out_length, long* out_indicator, std::int64_t in_written);

    /// Reads the next piece; false for NULL (out_output set).
    bool ReadPiece(long in_maxSize, long* out_indicator, ConverterOutput& out_output, std::uint32_t& out_length);

    std::uint32_t m_heldBack;
    bool m_sourceHasMore;
};

extern template class OutputDataCopyStrategy<1>;
extern template class OutputDataCopyStrategy<2>;
extern template class OutputDataCopyStrategy<4>;

/// Whether a character source can be copied into the C type as it is: its encoding is the target's (the driver
/// manager's wide encoding for SQL_C_WCHAR, the application's encoding for SQL_C_CHAR), or it is US-ASCII and the
/// target encoding is ASCII-compatible.
bool CanCopy(OutputDataSourceAdaptor& in_source, short in_cType, DSI::IConnection& in_connection);

/// The copy strategy whose code unit fits the C type (SQL_C_WCHAR: the driver manager's wide encoding).
std::unique_ptr<OutputDataMultipartStrategy> CreateNewOutputDataCopyStrategy(OutputDataMultipartConverter* in_converter,
                                                                             OutputDataSourceAdaptor* in_source,
                                                                             short in_cType, bool in_computeLength);
} // namespace ODBC
} // namespace Ovrin
