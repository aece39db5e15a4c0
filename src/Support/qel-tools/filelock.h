// Whole-file locks on open file descriptions.
#pragma once

namespace Ovrin
{
/// Waits for a lock over the whole file (exclusive or shared). On failure ends the process when
/// in_abortOnFailure is set, else throws std::runtime_error. EINTR is retried.
void LockEntireFile(int in_fd, bool in_exclusive, bool in_abortOnFailure);

/// Releases the lock; failure as above.
void UnlockEntireFile(int in_fd, bool in_abortOnFailure);
} // namespace Ovrin
