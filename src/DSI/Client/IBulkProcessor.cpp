// IBulkProcessor: the out-of-line destructor (the key function of the interface).
#include "DSI/Client/IBulkProcessor.h"

namespace Ovrin
{
namespace DSI
{
IBulkProcessor::~IBulkProcessor() = default;
} // namespace DSI
} // namespace Ovrin
