// The rules of the message registry, checked whole when the layer is built.
#include "DSI/MessageRegistry.h"

namespace Ovrin
{
namespace DSI
{
namespace MessageRegistry
{
static_assert(ROW_COUNT == FirstFaultyRow(), "a row of Support/MessageRegistry.def breaks a rule of the registry: "
                                             "run ovrin_messages check to see which");
static_assert(UsesExactlyItsParams("a %2% b %1%", 2) && !UsesExactlyItsParams("a %1%", 2) &&
                  !UsesExactlyItsParams("100%", 0) && !UsesExactlyItsParams("%0%", 1) &&
                  !UsesExactlyItsParams("%3%", 2),
              "the placeholder rule itself");
} // namespace MessageRegistry
} // namespace DSI
} // namespace Ovrin
