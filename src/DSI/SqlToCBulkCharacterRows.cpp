// The character rows of every bulk table: text into C CHAR and C WCHAR by the character-to-character choice, into
// every other C type by the cell's functor, which reads narrow text in place and narrows wide text first.
#include "DSI/SqlToCBulkBuilders.h"

#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
struct CharacterCells
{
    template <TDWType S, TDWType C> static constexpr DSISqlToCBulkBuilderFunc Builder()
    {
        if constexpr (TDW_C_CHAR == C || TDW_C_WCHAR == C)
            return &BuildCharacterToCharacterBulkConverter;
        else
            return SqlToCBulkFunctorCells::Builder<S, C>();
    }
};
} // namespace

constexpr std::array<DSISqlToCBulkBuilderRow, 6> DSI_BULK_CHARACTER_ROWS =
    MakeSqlToCBulkBuilderRows<CharacterCells, TDW_SQL_CHAR, TDW_SQL_VARCHAR, TDW_SQL_LONGVARCHAR, TDW_SQL_WCHAR,
                              TDW_SQL_WVARCHAR, TDW_SQL_WLONGVARCHAR>();
} // namespace DSI
} // namespace Ovrin
