// CharToGuidCvt: GUID text from SQL values and application buffers.
#include "TypedDataWrapper/Conversions/CharToGuidCvt.h"

#include "Support/Assertions.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/TDWGuid.h"

#include <cstddef>
#include <cstring>

namespace Ovrin
{
namespace Support
{
// Parses GUID text from SQL values and application buffers into a TDWGuid. Both Convert and
// ConvertFromC end in ReadInto, which calls StringToGuid and copies the GUID to the target when it
// succeeds. The in_isParameter flag travels down that path and settles which error a bad text
// gives.
ConversionResult* StringToGuid(const char* in_strValue, unsigned long in_length, bool in_isParameter, TDWGuid& out_guid)
{
    OVRIN_ASSERT(in_strValue || 0 == in_length);
    TDWGuid guid;
    long length = 0;
    SingleRowConversionListener listener;
    StringTypesConversion::ConvertCharToSqlGuid(in_strValue, static_cast<std::int64_t>(in_length), in_isParameter, guid,
                                                length, listener);
    // The listener's result serves just as a sign of failure; the caller gets a result chosen by
    // in_isParameter, whatever the parser reported.
    if (listener.GetResult())
        return in_isParameter ? ConversionResult::INVALID_CHAR_VAL_FOR_CAST()
                              : ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
    out_guid = guid;
    return nullptr;
}

namespace TextToGuid
{
namespace
{
ConversionResult* ReadInto(const char* in_text, std::size_t in_length, bool in_isParameter, SqlData& io_target)
{
    TDWGuid guid;
    ConversionResult* result = StringToGuid(in_text, in_length, in_isParameter, guid);
    // On failure the target's bytes stay as they were. The byte copy needs no alignment of the
    // buffer.
    if (!result)
        std::memcpy(static_cast<void*>(io_target.GetBuffer()), &guid, sizeof guid);
    return result;
}
} // namespace

void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_wide)
{
    SqlToSqlSupport::CheckTextSource(in_source, in_wide);
    OVRIN_ASSERT(TDW_SQL_GUID == in_target.GetMetadata()->GetTDWType());
}

ConversionResult* Convert(SqlData& in_source, SqlData& io_target, bool in_wide)
{
    io_target.SetConvertedLength(sizeof(TDWGuid));
    // Passing false makes a bad text 22003 here, where ConvertFromC passes true and gives 22018.
    return SqlToSqlSupport::ReadSourceText(in_source, in_wide,
                                           [&](const char* in_text, std::size_t in_length)
                                           { return ReadInto(in_text, in_length, false, io_target); });
}

ConversionResult* ConvertFromC(SqlCData& in_source, SqlData& io_target, bool in_wide)
{
    OVRIN_ASSERT(in_source.GetMetadata());
    if (in_wide)
        OVRIN_ASSERT(in_source.GetMetadata()->IsWideCharacterType());
    else
        OVRIN_ASSERT(in_source.GetMetadata()->IsCharacterType());
    OVRIN_ASSERT(TDW_SQL_GUID == io_target.GetMetadata()->GetTDWType());
    // NULL is settled before the length and buffer are read, and the converted length is left
    // alone.
    if (in_source.IsNull())
    {
        io_target.SetNull(true);
        return nullptr;
    }
    // Clears a NULL mark that an earlier value may have left on the target.
    io_target.SetNull(false);
    io_target.SetConvertedLength(sizeof(TDWGuid));
    const char* text = static_cast<const char*>(in_source.GetBufferAtOffset());
    // A negative length counts as empty: -3 becomes 0, which then fails as text that is no GUID.
    const std::int64_t length = in_source.GetDataLength() > 0 ? in_source.GetDataLength() : 0;
    if (!in_wide)
        return ReadInto(text, static_cast<std::size_t>(length), true, io_target);
    Internal::NarrowedText narrowed;
    // Wide text that can't be narrowed gives the same 22018 as narrowed text that is no GUID.
    if (!narrowed.Narrow(text, length, ovrin_wstring::s_driverManagerEncoding))
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    // The narrowed object stays in scope until ReadInto has finished with its text.
    return ReadInto(narrowed.GetText(), narrowed.GetLength(), true, io_target);
}
} // namespace TextToGuid
} // namespace Support
} // namespace Ovrin
