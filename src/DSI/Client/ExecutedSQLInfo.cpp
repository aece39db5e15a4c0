// ExecutedSQLInfo: the constants.
#include "DSI/Client/ExecutedSQLInfo.h"

namespace Ovrin
{
namespace DSI
{
// The texts are constants (ovrin_wstring::Constant): the diagnostics that copy them share them.
#define EXECUTED_SQL_INFO(NAME, CODE, TEXT)                                                                            \
    const ExecutedSQLInfo& ExecutedSQLInfo::NAME = *new ExecutedSQLInfo(                                               \
        CODE, Support::ovrin_wstring::Constant(Support::ovrin_wstring(static_cast<const wchar_t*>(TEXT))));
#include "DSI/Client/ExecutedSQLInfo.def"
} // namespace DSI
} // namespace Ovrin
