// The C CHAR and C WCHAR cells of the character rows.
#include "DSI/SqlToCBulkBuilders.h"

#include "TypedDataWrapper/Conversions/SqlToCBulkCharacterConverters.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

AutoPtr<ISqlToCBulkConverter> BuildCharacterToCharacterBulkConverter(IConnection&, const SqlTypeMetadata& in_source,
                                                                     const SqlCTypeMetadata& in_target)
{
    return MakeCharacterToCharacterBulkConverter(in_source, in_target);
}
} // namespace DSI
} // namespace Ovrin
