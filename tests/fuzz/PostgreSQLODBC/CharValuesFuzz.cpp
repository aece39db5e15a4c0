// Fuzz target: the first byte picks a character-backed holder, the second the application buffer's length, the rest
// is the server's text (in a heap block of exactly its size). The typed access may refuse the text only with its
// holder's named parse errors; the copy never
// writes past the buffer, always terminates it when it has a byte, and reports the whole text's length; the text the
// holder borrowed is never written. The same text as a parameter's date, time
// or timestamp is sent no longer than it came, or as a timestamp's canonical text.
#include "../ExpectedFailures.h"
#include "../FuzzRequire.h"
#include "DSI/IConnection.h"
#include "DSI/IDataEngine.h"
#include "PostgreSQLODBC/API/VUDParameterTypes.h"
#include "PostgreSQLODBC/API/VUDResultSetSeam.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBitType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharConverter.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharDoubleType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharExactNumericType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharGuidType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharIntType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharIntervalDaySecondType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharRealType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharTimeType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDateType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDoubleType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharExactNumericType.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharTimestampType.h"
#include "Support/Exceptions/NumberConversionInvalidDataException.h"
#include "Support/Exceptions/NumberConversionOutOfRangeException.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/UtilityFactory.h"

#include <sqlext.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace
{
using OvrinFuzz::Require;

// Shared setup for the whole run: the factories and one metadata object per holder kind. The kind
// number is the only link between its parts. It indexes metadata, selects the class in Holder and
// selects the allowed errors in IsRefusal, so a new kind must get the same number in all three and
// raise the modulus in the entry point.
struct Fixture
{
    Fixture()
    {
        Platform::InitializePlatform(false, Platform::ODBC);
        // The type utilities are installed as process-wide singletons, so code that takes no
        // utilities argument can reach them. This happens once because the entry point builds a
        // single Fixture.
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities()));
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(
            AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities()));
        // Position is meaning here: entry k describes the holder made for kind k. SQL_DOUBLE
        // stands at both 2 and 11 because two different holder classes read that type, so the
        // repeat must stay.
        const short types[] = {
            SQL_BIT,    SQL_REAL,   SQL_DOUBLE,  SQL_NUMERIC,   SQL_TYPE_TIME,      SQL_INTERVAL_DAY_TO_SECOND,
            SQL_GUID,   SQL_BIGINT, SQL_TINYINT, SQL_TYPE_DATE, SQL_TYPE_TIMESTAMP, SQL_DOUBLE,
            SQL_DECIMAL};
        for (short type : types)
            metadata.push_back(sqlFactory.CreateNewSqlTypeMetadata(type));
        // Both adjustments address entries by position in the list above: 5 is the day-to-second
        // interval and 12 the SQL_DECIMAL entry. Inserting a type before them would silently
        // adjust the wrong entry.
        metadata[5]->SetPrecision(6);
        metadata[12]->SetDataSourceType(790); // money
    }

    // Makes a new holder of the given kind over the shared metadata. The metadata is indexed
    // before the switch runs, so in_kind must be below 13; the default branch therefore stands for
    // kind 12 only.
    std::unique_ptr<DSCharBaseDataType> Holder(unsigned in_kind)
    {
        const SqlTypeMetadata& m = *metadata[in_kind];
        switch (in_kind)
        {
        case 0:
            return std::make_unique<DSCharBitType>(m);
        case 1:
            return std::make_unique<DSCharRealType>(m);
        case 2:
            return std::make_unique<DSCharDoubleType>(m);
        case 3:
            return std::make_unique<DSCharExactNumericType>(m);
        case 4:
            return std::make_unique<DSCharTimeType>(m);
        case 5:
            return std::make_unique<DSCharIntervalDaySecondType>(m);
        case 6:
            return std::make_unique<DSCharGuidType>(m);
        case 7:
            return std::make_unique<DSCharIntType<long long>>(m);
        case 8:
            return std::make_unique<DSCharIntType<signed char>>(m);
        case 9:
            return std::make_unique<VUDCharDateType>(m);
        case 10:
            return std::make_unique<VUDCharTimestampType>(m);
        case 11:
            return std::make_unique<VUDCharDoubleType>(m);
        default:
            return std::make_unique<VUDCharExactNumericType>(m);
        }
    }

    // Declared before metadata, so it is ready when the constructor body fills the vector and is
    // destroyed after the objects it made.
    SqlTypeMetadataFactory sqlFactory{ENC_UTF_8, ENC_UTF_16LE};
    SqlCTypeMetadataFactory cFactory;
    std::vector<AutoPtr<SqlTypeMetadata>> metadata;
};

/// The refusals the parse of the holder of that kind (as Fixture::Holder numbers them) may raise: the exact
/// exception type and message key of its parser's errors. The bit holder never refuses.
bool IsRefusal(unsigned in_kind, const std::exception& in_error)
{
    using OvrinFuzz::IsError;
    switch (in_kind)
    {
    case 1:  // real
    case 2:  // double
    case 11: // the service's double
        // Only failed conversion is accepted for the floating-point kinds. A range error with
        // another type or key would be rethrown and fail the run.
        return IsError<NumberConversionInvalidDataException>(in_error, "StrToNumConvFailed");
    case 3:  // exact numeric
    case 12: // money
        return IsError<SupportException>(in_error, "TDWNumericStringError") ||
               IsError<SupportException>(in_error, "TDWNumericOutOfRangeError");
    case 4:
        return IsError<SupportException>(in_error, "InvalidTimeFormat") ||
               IsError<SupportException>(in_error, "InvalidTimeValue");
    case 5:
        return IsError<SupportException>(in_error, "InvalidDaySecondIntervalValue");
    case 6:
        return IsError<SupportException>(in_error, "InvalidGuidValue");
    case 7: // the integers: any byte counts as a digit, only the range is checked
    case 8:
        return IsError<NumberConversionOutOfRangeException>(in_error, "StrToNumConvFailedOverflow") ||
               IsError<NumberConversionOutOfRangeException>(in_error, "StrToNumConvFailedUnderflow");
    case 9: // a year beyond 32767 overflows the date structure
        return IsError<SupportException>(in_error, "InvalidDateFormat") ||
               IsError<SupportException>(in_error, "InvalidDateValue") ||
               IsError<SupportException>(in_error, "DatetimeFieldOverflow");
    case 10:
        return IsError<SupportException>(in_error, "InvalidTimestampFormat") ||
               IsError<SupportException>(in_error, "InvalidTimestampValue") ||
               IsError<SupportException>(in_error, "DatetimeFieldOverflow");
    default:
        // Reached by kind 0, so an exception from the bit holder is always a finding.
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input and kept for all later ones. It is held by pointer and never
    // deleted, so no destructor of it runs at process exit.
    static Fixture* s_fixture = new Fixture();
    if (size < 2)
        return 0;
    // Kinds repeat every 13 byte values: a first byte of 14 gives kind 1, the real holder.
    const unsigned kind = data[0] % 13;
    const std::int64_t bufferLength = data[1];
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    // The holder gets this block and not the string, whose terminating null would hide a read one
    // past the end. Empty text still gets one byte, so the pointer stays valid. Declared before
    // the holder, the block also outlives it.
    std::unique_ptr<char[]> cell(new char[text.empty() ? 1 : text.size()]);
    std::memcpy(cell.get(), text.data(), text.size());

    std::unique_ptr<DSCharBaseDataType> holder = s_fixture->Holder(kind);
    holder->AttachCharBuffer(cell.get(), static_cast<std::uint32_t>(text.size()));
    try
    {
        (void)holder->GetBuffer();
    }
    catch (const std::exception& e)
    {
        if (!IsRefusal(kind, e))
            throw;
        // After a refusal the text must still count as changed and unread. The run then continues,
        // because copying the characters out must work even for text that does not parse.
        Require(holder->IsCharBufferChanged() && !holder->IsValueAccessed(), "a refused text changes no state");
    }
    // One byte more than the converter is told about, all filled with 'Z'. The last byte is the
    // guard; with a length of 0 it is the only byte.
    std::vector<char> buffer(static_cast<std::size_t>(bufferLength) + 1, 'Z');
    SqlCData target(s_fixture->cFactory, SQL_C_CHAR);
    target.SetBuffer(buffer.data());
    DSCharConverter converter(bufferLength);
    std::unique_ptr<ConversionResult> result(converter.Convert(*holder, target));
    Require(buffer[static_cast<std::size_t>(bufferLength)] == 'Z', "the copy stays inside the buffer");
    // The length is the full one even when the copy is cut: 10 characters into a 4-byte buffer
    // must still report 10.
    Require(target.GetLength() == holder->GetCharBufferLength(), "the whole text's length is reported");
    Require(0 == std::memcmp(cell.get(), text.data(), text.size()), "the borrowed text is never written");
    // A null result carries no refusal, so it is tested before its state is read.
    const bool refused = result && CONV_NUMERIC_OUT_OF_RANGE == result->GetConversionState();
    if (refused)
        Require(buffer[0] == 'Z', "a number or date-time text that may not be cut writes nothing");
    else if (bufferLength > 0)
    {
        // One byte is kept for the terminator. With a 4-byte buffer, 10 characters give copied = 3
        // and a null at index 3, while 2 characters put it at index 2. The branch excludes length
        // 0, where the subtraction would wrap round.
        const std::size_t copied =
            std::min<std::size_t>(static_cast<std::size_t>(bufferLength) - 1, holder->GetCharBufferLength());
        Require(buffer[copied] == '\0', "the copy is terminated");
    }

    const VUDParamRendering renderings[] = {VUDParamRendering::DATE, VUDParamRendering::TIME,
                                            VUDParamRendering::TIMESTAMP};
    // Every input goes through all three renderings, whatever its kind. No exception is caught
    // here, so the rendering must accept arbitrary bytes.
    for (VUDParamRendering rendering : renderings)
    {
        const std::string sent = VUDParameterTypes::RenderDateTime(rendering, text.data(), text.size());
        // Only a timestamp may grow, and then to 40 characters at most: a 10-character text may
        // come back as 40, but as a date or time it must stay within 10.
        Require(sent.size() <= text.size() || (rendering == VUDParamRendering::TIMESTAMP && sent.size() <= 40),
                "a date-time text is never longer than it came, but for a canonical timestamp");
    }
    return 0;
}
