// The C CHAR and C WCHAR cells of the driver's text-delivered rows.
#include "PostgreSQLODBC/DataEngine/Bulk/VUDTextDeliveredCells.h"

#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSTextFit.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDConverterUtilities.h"
#include "TypedDataWrapper/ConversionFunctors/BinaryTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using namespace Support;

namespace
{
/// Whether a text of in_length bytes that does not fit in_room characters (before the terminator) may not be cut: 22003
/// is posted and the length set to in_reported (a GUID's keeps the buffer length, as SQLGetData leaves it); nothing is
/// written. A buffer without room for the terminator refuses only a GUID (the others are cut to nothing, 01004).
bool RefuseCut(DSTextKind in_kind, const void* in_text, long in_length, std::int64_t in_room, long in_reported,
               long& io_length, IConversionListener& in_listener)
{
    const bool refused = in_room < 0
                             ? DSTextKind::GUID == in_kind
                             : DSTextFit::NONE == FitText(in_kind, static_cast<const char*>(in_text),
                                                          static_cast<std::uint64_t>(std::max<long>(in_length, 0)),
                                                          static_cast<std::uint64_t>(in_room));
    if (!refused)
        return false;
    if (DSTextKind::GUID != in_kind)
        io_length = in_reported;
    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
    return true;
}

/// C CHAR: the server's bytes with the binding's octet length (the identity copy of one-byte units).
struct VUDTextCopyFunctor
{
    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        if (io_target &&
            RefuseCut(kind, in_source, in_sourceLength, copy.bufferLength - 1, in_sourceLength, io_length, in_listener))
            return;
        copy(in_source, in_sourceLength, io_target, io_length, in_listener);
    }

    CharToCharIdentEncCvtFunctor<1> copy;
    DSTextKind kind; // of the column's SQL type
};

/// C WCHAR: the general converter with the buffer length the loop presets, counted in code units of the target.
struct VUDTextTranscodingFunctor
{
    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener)
    {
        if (io_target && RefuseCut(kind, in_source, in_sourceLength, io_length / unit - 1, in_sourceLength * unit,
                                   io_length, in_listener))
            return;
        transcode(in_source, in_sourceLength, io_target, io_length, in_listener);
    }

    CharToFromWCharCvtFunctor transcode;
    long unit;       // bytes of one code unit of the target encoding
    DSTextKind kind; // of the column's SQL type
};

/// A money column under MoneyAsDecimal: its text as SQLGetData gives it, the money rewritten into plain decimal text
/// ("-1234.56"), in a copy (the segment's text is never changed: other workers read it) on the stack for every text
/// the service prints. The rewrite leaves a text already in that form as it is.
template <typename Inner> struct VUDMoneyTextFunctor
{
    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener)
    {
        constexpr unsigned long MONEY_COPY_BYTES = 64;
        unsigned long length = static_cast<unsigned long>(std::max<long>(in_sourceLength, 0));
        char local[MONEY_COPY_BYTES];
        std::string large;
        char* copy = local;
        if (length > MONEY_COPY_BYTES)
        {
            large.assign(static_cast<const char*>(in_source), length);
            copy = large.data();
        }
        else if (length > 0)
        {
            std::memcpy(local, in_source, length);
        }
        VUDConverterUtilities::ConvertCurrencyStringToDecimal(copy, length);
        inner(copy, static_cast<long>(length), io_target, io_length, in_listener);
    }

    Inner inner;
};

/// Whether the column is money that the result set gives as decimal text (MoneyAsDecimal on the driver's connection).
bool IsMoneyAsDecimal(DSI::IConnection& in_connection, const SqlTypeMetadata& in_source)
{
    constexpr std::int16_t MONEY_OID = 790;
    const auto* connection = dynamic_cast<const VUDConnection*>(&in_connection);
    return MONEY_OID == in_source.GetDataSourceType() && connection && connection->GetSettings().m_moneyAsDecimal;
}

/// The converter over the functor, or over its money form for a money column under MoneyAsDecimal.
template <typename F>
AutoPtr<ISqlToCBulkConverter> MakeTextCell(DSI::IConnection& in_connection, const SqlTypeMetadata& in_source,
                                           F in_functor)
{
    if (IsMoneyAsDecimal(in_connection, in_source))
    {
        return AutoPtr<ISqlToCBulkConverter>(
            new SqlToCBulkConverter<VUDMoneyTextFunctor<F>>(VUDMoneyTextFunctor<F>{std::move(in_functor)}));
    }
    return AutoPtr<ISqlToCBulkConverter>(new SqlToCBulkConverter<F>(std::move(in_functor)));
}
} // namespace

AutoPtr<ISqlToCBulkConverter> BuildVUDTextCopy(DSI::IConnection& in_connection, const SqlTypeMetadata& in_source,
                                               const SqlCTypeMetadata& in_target)
{
    return MakeTextCell(
        in_connection, in_source,
        VUDTextCopyFunctor{CharToCharIdentEncCvtFunctor<1>(NonNegativeCapacity(in_target.GetBufferLength())),
                           TextKindOf(in_source)});
}

AutoPtr<ISqlToCBulkConverter> BuildVUDTextTranscoding(DSI::IConnection& in_connection, const SqlTypeMetadata& in_source,
                                                      const SqlCTypeMetadata& in_target)
{
    return MakeTextCell(
        in_connection, in_source,
        VUDTextTranscodingFunctor{CharToFromWCharCvtFunctor(in_source.GetEncoding(), in_target.GetEncoding()),
                                  CharacterCodeUnitWidth(in_target.GetEncoding()), TextKindOf(in_source)});
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
