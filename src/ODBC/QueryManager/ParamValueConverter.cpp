// ParamValueConverter: the length and indicator rules, the target capacity and the converter cache.
#include "ODBC/QueryManager/ParamValueConverter.h"

#include "DSI/IConnection.h"
#include "ODBC/DataProcessing/DataParamSource.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "ODBC/QueryManager/WideTextCheck.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/DiagState.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ConversionUtilities.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// The largest capacity a SQL value's length can hold.
constexpr std::uint64_t MAX_TARGET_CAPACITY = 0xFFFFFFFFull;

/// log2 of the code-unit size: 0 for single-byte encodings, 1 for UTF-16, 2 for UTF-32.
unsigned CodeUnitShift(EncodingType in_encoding)
{
    // Callers shift by the result to turn code units into bytes: 10 UTF-16 units << 1 are 20
    // bytes. A size not listed here shifts by 0, as a single-byte encoding does.
    switch (EncodingInfo::GetNumBytesInCodeUnit(in_encoding))
    {
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

// Compares the type code, not metadata, so it also holds for a type that was resolved from
// SQL_C_DEFAULT.
bool IsCharOrWChar(std::int16_t in_cType)
{
    return SQL_C_CHAR == in_cType || SQL_C_WCHAR == in_cType;
}

bool IsTextOrBinaryC(const SqlCTypeMetadata& in_metadata)
{
    return in_metadata.IsAnyCharacterType() || in_metadata.IsBinaryType();
}

bool IsTextOrBinarySql(const SqlTypeMetadata& in_metadata)
{
    return in_metadata.IsAnyCharacterType() || in_metadata.IsBinaryType();
}
} // namespace

// Dereferences the parent connection and its DSI connection, so the statement must be connected.
ParamValueConverter::ParamValueConverter(IQueryStatement& in_statement)
    : ParamValueConverter(in_statement.GetDiagManager(),
                          *Internal::GetDSIConnectionOf(*in_statement.GetParentConnection()))
{
}

ParamValueConverter::ParamValueConverter(IWarningListener& in_listener, DSI::IConnection& in_connection)
    : m_listener(&in_listener), m_converterFactory(in_connection.GetSqlConverterFactory()),
      m_typeConversionInfo(in_connection.GetTypeConversionInfo())
{
    // Both services are kept as plain pointers and used later without another check, so a missing
    // one must stop here. They belong to the connection, which has to outlive this object.
    OVRIN_ASSERT(m_converterFactory && m_typeConversionInfo);
}

// The parameter is a non-const reference because the source loses its cache; a const object or a
// temporary therefore cannot be passed.
ParamValueConverter::ParamValueConverter(ParamValueConverter& io_other)
    : m_converters(std::move(io_other.m_converters)), m_listener(io_other.m_listener),
      m_converterFactory(io_other.m_converterFactory), m_typeConversionInfo(io_other.m_typeConversionInfo)
{
    io_other.m_converters.clear();
}

ParamValueConverter::~ParamValueConverter() = default;

void ParamValueConverter::Reset()
{
    // Empties the slots instead of clearing the vector, so GetNumSlots() stays the same and
    // GetConverter fills a slot again on its next use.
    for (std::unique_ptr<ICToSqlConverter>& converter : m_converters)
        converter.reset();
}

ICToSqlConverter* ParamValueConverter::GetConverter(unsigned short in_param, SqlCData& in_source, SqlData& in_target)
{
    OVRIN_ASSERT(in_param >= 1);
    // Numbers may come in any order: asking for parameter 3 on an empty cache makes three slots
    // and leaves the first two null. The slot reference below is taken after this step because
    // growing moves the elements.
    if (m_converters.size() < in_param)
        m_converters.resize(in_param);
    std::unique_ptr<ICToSqlConverter>& slot = m_converters[in_param - 1];
    // The slot depends on the parameter number alone. A later call with another C and SQL type
    // pair gets the old converter until Reset() is called. If the factory throws, the slot stays
    // empty and the next call tries again.
    if (!slot)
        slot.reset(m_converterFactory->CreateNewCToSqlConverter(in_source, in_target, m_listener).Detach());
    return slot.get();
}

// The tests run in a fixed order: NULL, default value, data at execution, missing buffer, then
// length, capacity and conversion. The first three return before the buffer is read, so a null
// data pointer is accepted for them.
bool ParamValueConverter::ConvertInputParamValue(const std::int64_t* in_octetLengthPtr,
                                                 const std::int64_t* in_indicatorPtr, SqlCData& io_cData, long in_row,
                                                 unsigned short in_param, DataParamSource& io_source,
                                                 std::unique_ptr<ConversionResult>* out_warning)
{
    bool isDefault = false;
    bool isDataAtExec = false;
    if (in_octetLengthPtr)
    {
        const std::int64_t octetLength = *in_octetLengthPtr;
        isDefault = SQL_DEFAULT_PARAM == octetLength;
        // SQL_LEN_DATA_AT_EXEC(50) is stored as -50 - 100 = -150, which is at or below the offset
        // of -100. SQL_NTS (-3) and SQL_DEFAULT_PARAM (-5) lie above it and are not mistaken for
        // it.
        isDataAtExec = SQL_DATA_AT_EXEC == octetLength || octetLength <= SQL_LEN_DATA_AT_EXEC_OFFSET;
    }

    SqlData& target = io_source.GetSqlData();
    // The source serves set after set, so a default chosen for an earlier one must be cleared
    // first.
    io_source.SetInputDefaultValue(false);
    bool isNull = false;
    // With an indicator bound, a null buffer also means NULL, unless the length asks for the
    // default or for data at execution, where no buffer is needed. Without an indicator the null
    // buffer is left to the HY009 check below.
    if (in_indicatorPtr && SQL_NULL_DATA == *in_indicatorPtr)
        isNull = true;
    else if (in_indicatorPtr && !io_cData.GetBuffer() && !isDefault && !isDataAtExec)
        isNull = true;
    io_cData.SetNull(isNull);

    if (isNull)
    {
        // A NULL needs no conversion, and its target no buffer (a holder sized 0 has none): whatever the C and SQL
        // types, size and buffer, the source holds SQL NULL.
        io_cData.SetDataLength(0);
        target.SetNull(true);
        return true;
    }
    if (isDefault)
    {
        // Just the flag is set; the target's SQL data is not written here.
        io_source.SetInputDefaultValue(true);
        return true;
    }
    // Comes before the buffer check, since the value arrives later and the bound pointer need not
    // point to data.
    if (isDataAtExec)
        return false;

    // Reached with a null buffer only when no indicator is bound; the tests above took the other
    // cases.
    if (!io_cData.GetBuffer())
        ThrowInvalidUseOfNullPointerException(in_row, in_param);
    const void* value = io_cData.GetBufferAtOffset();
    const SqlCTypeMetadata& cMetadata = *io_cData.GetMetadata();
    const SqlTypeMetadata& sqlMetadata = *target.GetMetadata();
    std::int16_t cType = cMetadata.GetSqlCType();
    std::int64_t length = 0;
    // The length comes from one of three places: the application for text and binary, the
    // parameter's SQL type for SQL_C_DEFAULT, and the C type itself otherwise. For a fixed C type
    // the octet length is not consulted.
    if (IsTextOrBinaryC(cMetadata))
    {
        length = GetLengthOfSourceData(value, in_octetLengthPtr, in_row, in_param);
    }
    else if (SQL_C_DEFAULT == cType)
    {
        // From here cType holds the resolved type while cMetadata still describes the binding as
        // the application made it. The checks below that take cType rely on this replacement.
        cType =
            TypeConversionInfo::GetSqlTypeForTDWType(m_typeConversionInfo->GetCDefaultType(sqlMetadata.GetTDWType()));
        if (IsTextOrBinarySql(sqlMetadata) || IsCharOrWChar(cType))
            length = GetLengthOfSourceData(value, in_octetLengthPtr, in_row, in_param);
        else
            length = target.GetLength();
    }
    else
    {
        length = cMetadata.GetBufferLength();
    }

    // The application gave no byte count, so the terminator is searched for. Text is measured in
    // its own encoding. Binary stops at the first zero byte: 01 02 00 03 has length 2.
    if (SQL_NTS == length)
    {
        if (IsCharOrWChar(cType))
            length =
                static_cast<std::int64_t>(EncodingInfo::GetNullTerminatedStringLength(value, cMetadata.GetEncoding()));
        else if (SQL_C_BINARY == cType)
            length = static_cast<std::int64_t>(std::strlen(static_cast<const char*>(value)));
        else
            OVRIN_THROW(ODBCInternalException(Msg::ODBC::DataConvError));
    }
    // Must precede the conversion, which receives the C data object and not the length as an
    // argument.
    io_cData.SetDataLength(length);
    // Wide text that is no UTF-16 (UTF-32) is refused whatever its SQL type: a cut code unit or a lone surrogate was
    // once sent as the replacement character.
    const EncodingType cEncoding = cMetadata.GetEncoding();
    // A negative length would turn into a huge std::size_t, so it is taken as 0.
    if (IsCharOrWChar(cType) && WideTextCheck::AppliesTo(cEncoding) &&
        !WideTextCheck::IsWellFormed(value, static_cast<std::size_t>(length > 0 ? length : 0), cEncoding))
        PostConversionResult(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST(), in_row, in_param);

    // Other SQL types keep the length their holder already has.
    if (IsTextOrBinarySql(sqlMetadata))
    {
        const std::uint64_t capacity = GetTargetCapacity(cMetadata, cType, sqlMetadata, length);
        // Checked before the cast to 32 bits below, which would otherwise cut the value:
        // 0x100000001 would become a capacity of 1.
        if (capacity > MAX_TARGET_CAPACITY)
        {
            OVRIN_TRACE(1, "destCapacity=%llu", static_cast<unsigned long long>(capacity));
            OVRIN_TRACE(1, "Throwing: %s", "std::bad_alloc()");
            throw std::bad_alloc();
        }
        // A holder sized 0 from the start has no buffer yet, and the converter needs one even to write nothing
        // (an empty text) or to refuse a value that does not fit: give it a byte first (holders never shrink).
        if (0 == capacity)
            target.SetLength(1);
        target.SetLength(static_cast<unsigned int>(capacity));
    }

    ICToSqlConverter* converter = GetConverter(in_param, io_cData, target);
    std::unique_ptr<ConversionResult> result(converter->Convert(io_cData, target));
    // A null result means there is nothing to report. An error goes to PostConversionResult even
    // when the caller gave out_warning, so that pointer receives warnings alone.
    if (result && out_warning && result->IsWarning())
        *out_warning = std::move(result);
    else if (result)
        PostConversionResult(*result, in_row, in_param);
    return true;
}

void ParamValueConverter::PostConversionResult(const ConversionResult& in_result, long in_row, unsigned short in_param)
{
    // The parameter number goes in as the column, ahead of the row: the reverse of this method's
    // own argument order.
    ConversionUtilities::CheckConversionResultUnsafe(m_listener, &in_result, static_cast<short>(in_param), in_row);
}

// Expects a character or binary SQL type; ConvertInputParamValue calls it for no other. The result
// limits the bytes written and may exceed 32 bits, which the caller tests.
std::uint64_t ParamValueConverter::GetTargetCapacity(const SqlCTypeMetadata& in_cMetadata, std::int16_t in_cType,
                                                     const SqlTypeMetadata& in_sqlMetadata, std::int64_t in_length)
{
    const SqlCTypeMetadata& cMetadata = in_cMetadata;
    const SqlTypeMetadata& sqlMetadata = in_sqlMetadata;
    const EncodingType sqlEncoding = sqlMetadata.GetEncoding();
    const EncodingType cEncoding = cMetadata.GetEncoding();
    const std::uint64_t length = in_length > 0 ? static_cast<std::uint64_t>(in_length) : 0;
    // Two hexadecimal characters make one byte: the text's byte count is shifted by one more than its code unit.
    const unsigned hexShift = 1 + CodeUnitShift(cEncoding);
    const std::uint64_t columnSize = sqlMetadata.GetColumnSize();
    if (columnSize > 0)
    {
        std::uint64_t bound = columnSize;
        if (sqlMetadata.IsWideCharacterType())
        {
            const unsigned shift = CodeUnitShift(sqlEncoding);
            // Stops at the largest value instead of wrapping: a column size of 2^63 UTF-16 units
            // shifted by 1 would come out as 0 and look like no room at all.
            bound = columnSize > (~0ull >> shift) ? ~0ull : columnSize << shift;
        }
        // The UTF-16 text "0A0B" has 8 bytes and hexShift is 2, so it needs 8 >> 2 = 2 bytes; in a
        // column of 5 the result is min(5, 2) = 2. An odd digit count rounds down: 3 single-byte
        // characters give 1.
        if (IsCharOrWChar(in_cType) && sqlMetadata.IsBinaryType())
            return std::min(bound, length >> hexShift);
        // The converted size depends on both encodings, so the worst case is used rather than the
        // source length.
        if (IsCharOrWChar(in_cType) && sqlMetadata.IsAnyCharacterType())
            return std::min(bound, EncodingInfo::DoGetMaxBytesAfterConversion(length, cEncoding, sqlEncoding));
        if (SQL_C_BINARY == in_cType)
            return std::min(bound, length);
        // For other C types the source size says nothing about the length of the text: a 4-byte
        // integer for a character column of 20 gets all 20 bytes.
        return bound;
    }
    if (cMetadata.IsBinaryType())
        return length;
    if (cMetadata.IsAnyCharacterType())
    {
        if (sqlMetadata.IsAnyCharacterType())
            return EncodingInfo::DoGetMaxBytesAfterConversion(length, cEncoding, sqlEncoding);
        // The target is binary here, so the text is read as hexadecimal digits, as above but with
        // no column size to limit it.
        return length >> hexShift;
    }
    // A fixed C type without a column size gives nothing to derive a capacity from. The caller
    // still gives the holder a byte before it sets this 0.
    return 0;
}

std::int64_t ParamValueConverter::GetLengthOfSourceData(const void* in_data, const std::int64_t* in_octetLengthPtr,
                                                        long in_row, unsigned short in_param)
{
    // No length pointer means null-terminated, as ODBC defines it for input parameters.
    const std::int64_t octetLength = in_octetLengthPtr ? *in_octetLengthPtr : SQL_NTS;
    if (SQL_NTS == octetLength)
    {
        if (in_data)
            return SQL_NTS;
    }
    else if (0 == octetLength || (octetLength > 0 && in_data))
    {
        // A length of 0 is valid without a data pointer, because no byte is read. A length of 5
        // with a null pointer, or a length of -7, falls through to the error.
        return octetLength;
    }
    OVRIN_THROW(ErrorException(DIAG_INVALID_STR_OR_BUFFER_LENGTH, ODBC_ERROR, Msg::Support::InvalidStrOrBuffLen, in_row,
                               in_param));
}

void ParamValueConverter::ThrowInvalidUseOfNullPointerException(long in_row, unsigned short in_param)
{
    OVRIN_THROW(ErrorException(DIAG_INVALID_NULL_PTR, ODBC_ERROR, Msg::ODBC::InvalidNullPointerInputParamConv, in_row,
                               in_param));
}
} // namespace ODBC
} // namespace Ovrin
