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
        DSTextCopyFunctor{CharToCharIdentEncCvtFunctor<1>(NonNegativeCapacity(in_target.GetBufferLength())),
                          TextKindOf(in_source)});
}

AutoPtr<ISqlToCBulkConverter> BuildVUDTextTranscoding(DSI::IConnection& in_connection, const SqlTypeMetadata& in_source,
                                                      const SqlCTypeMetadata& in_target)
{
    return MakeTextCell(
        in_connection, in_source,
        DSTextTranscodingFunctor{CharToFromWCharCvtFunctor(in_source.GetEncoding(), in_target.GetEncoding()),
                                 CharacterCodeUnitWidth(in_target.GetEncoding()), TextKindOf(in_source)});
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
