// Process identifiers: module name, thread id text, program name, process-unique ids and the step hook.
#pragma once

namespace Ovrin
{
/// The file name, without directory, of the image that contains this library; null when unknown.
const char* GetModuleName();

/// The decimal id of the calling thread (kept per thread); null on failure.
const char* GetThreadID();

/// The program's short name; throws std::runtime_error when the platform has none.
const char* getprogname();

/// 16 bytes: the load time of the library and a per-process counter, both doubles.
struct UUID
{
    unsigned char bytes[16];
};

/// A new id, unique within the process (safe from any thread).
void uuid_gen(UUID* out_uuid);

/// Step-synchronisation hook. The context is a 32-bit socket descriptor followed by a NUL-terminated step name.
/// Sends "<name><message>\0" over the context's socket and waits for one zero byte; any failure closes the
/// socket and sets it to -1. A null context or socket -1 does nothing.
void step_at(void* io_context, const char* in_message);
} // namespace Ovrin
