// The wide string of one character cell of the typed data model (the constructor ovrin_wstring(SqlData&)).
#include "Support/ovrin_wstring.h"

#include "Support/NumberCast.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

namespace Ovrin
{
namespace Support
{
ovrin_wstring::ovrin_wstring(SqlData& in_data) : m_string(nullptr)
{
    if (in_data.IsNull())
        return;
    const int length = OVRIN_NUMBER_CAST_THROW(int, in_data.GetLength());
    const SqlTypeMetadata* typeMeta = in_data.GetMetadata();
    OVRIN_ASSERT(typeMeta && typeMeta->IsAnyCharacterType());
    Assign(in_data.GetBuffer(), length, typeMeta->GetEncoding());
}
} // namespace Support
} // namespace Ovrin
