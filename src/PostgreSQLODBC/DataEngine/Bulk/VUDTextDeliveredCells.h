// The cells of the driver's bulk rows whose values the server delivers as text (numbers, dates, times, GUIDs): C CHAR
// copies the server's text, C WCHAR transcodes it by the general converter (also between equal encodings), both
// cutting a value only where SQLGetData cuts it and raising a GUID's to upper case as SQLGetData does; every other C
// type parses the text first.
#pragma once

#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"
#include "DSI/SqlToCBulkBuilders.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDTextParse.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// C CHAR: the server's bytes within the binding's octet length. A money column under MoneyAsDecimal gives its text as
/// SQLGetData does, rewritten into plain decimal text (in a copy), in this and the C WCHAR cell.
Support::AutoPtr<Support::ISqlToCBulkConverter> BuildVUDTextCopy(DSI::IConnection& in_connection,
                                                                 const Support::SqlTypeMetadata& in_source,
                                                                 const Support::SqlCTypeMetadata& in_target);

/// C WCHAR: the server's text in the binding's encoding, within the buffer length the loop presets.
Support::AutoPtr<Support::ISqlToCBulkConverter> BuildVUDTextTranscoding(DSI::IConnection& in_connection,
                                                                        const Support::SqlTypeMetadata& in_source,
                                                                        const Support::SqlCTypeMetadata& in_target);

/// The cells of text-delivered rows: every C type other than C CHAR and C WCHAR parses the text (VUDTextParsedFunctor).
struct VUDTextDeliveredCells
{
    template <Support::TDWType S, Support::TDWType C> static constexpr DSI::DSISqlToCBulkBuilderFunc Builder()
    {
        if constexpr (Support::TDW_C_CHAR == C)
            return &BuildVUDTextCopy;
        else if constexpr (Support::TDW_C_WCHAR == C)
            return &BuildVUDTextTranscoding;
        else
            return &DSI::BuildSqlToCBulkConverter<VUDTextParsedFunctor<S, C>>;
    }
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
