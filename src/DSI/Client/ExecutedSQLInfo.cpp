// ExecutedSQLInfo: the constants.
#include "DSI/Client/ExecutedSQLInfo.h"

namespace Ovrin
{
namespace DSI
{
#define EXECUTED_SQL_INFO(NAME, CODE, TEXT)                                                                            \
    const ExecutedSQLInfo& ExecutedSQLInfo::NAME = *new ExecutedSQLInfo(CODE, TEXT);
#include "DSI/Client/ExecutedSQLInfo.def"
} // namespace DSI
} // namespace Ovrin
