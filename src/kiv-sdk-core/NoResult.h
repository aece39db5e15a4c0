// The result of an operation whose answer carries nothing to read.
#pragma once

namespace Kiv
{
/// Empty: the operation's outcome holds only its error and success flag.
class NoResult
{
};
} // namespace Kiv
