// ISqlToCBulkConverter: converts one column segment of a result into the application's buffer; and the factory
// interface that makes bulk converters.
#pragma once

#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace Support
{
struct AbstractColumnSegment;
class IBulkConversionListener;
class IWarningListener;
class SqlCTypeMetadata;
class SqlTypeMetadata;

class ISqlToCBulkConverter
{
public:
    virtual ~ISqlToCBulkConverter();

    /// Converts every row of the segment into out_data (stride in_dataStride; null when there is no buffer) and
    /// writes each row's length word (stride in_lengthStride): the length, -1 for NULL, -4 when no total can be
    /// given. Advances the listener's row counter per row; returns the rows converted.
    virtual long Convert(const AbstractColumnSegment& in_segment, void* out_data, long in_bufferLength,
                         long in_dataStride, long* out_lengths, long in_lengthStride,
                         IBulkConversionListener& in_listener) = 0;

    /// Whether the length words hold final ODBC values after Convert.
    virtual bool UsesODBCConventionsForOutputLengths() const = 0;

    /// The conversion of a custom segment kind (0x8000 and above).
    virtual long ConvertCustom(const AbstractColumnSegment& in_segment, void* out_data, long in_bufferLength,
                               long in_dataStride, long* out_lengths, long in_lengthStride,
                               IBulkConversionListener& in_listener) = 0;
};

class ISqlToCBulkConverterFactory
{
public:
    virtual ~ISqlToCBulkConverterFactory();

    /// A caller-owned bulk converter for the pair, or null when there is none.
    virtual AutoPtr<ISqlToCBulkConverter> Create(const SqlTypeMetadata& in_source, const SqlCTypeMetadata& in_target,
                                                 IWarningListener& in_listener) = 0;
};
} // namespace Support
} // namespace Ovrin
