// VUDNotices: where the server's notices go (a handle's diagnostics and the connection's log) and the protocol
// library's callback that sends them there.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class ILogger;
class IWarningListener;
} // namespace Support

namespace PostgreSQLODBC
{
/// The destination of the notices of one moment of a connection: its start-up, a statement's execution, the time
/// between executions. Either pointer may be null (that side is skipped).
struct VUDNoticeSink
{
    Support::IWarningListener* listener; // the handle whose diagnostic records the notices become
    Support::ILogger* log;               // the connection's log
    std::uint64_t received = 0;          // the notices that reached the sink; written and read by the thread that
                                         // holds the connection's exchange
};

/// The protocol library's notice callback over a VUDNoticeSink (null: dropped): the text, without its trailing line
/// break, becomes an info line of its log and a 01000 warning of the sink's handle, which learns whether the log
/// wrote the line; the sink counts it. Never throws (the library cannot carry an exception): a notice that cannot be
/// posted is lost.
void PostNotice(void* in_sink, const char* in_message);
} // namespace PostgreSQLODBC
} // namespace Ovrin
