// StepUtilities: the test-step hook, reporting named points of work to a harness of the host process.
#pragma once

namespace Ovrin
{
namespace Support
{
/// Inert unless the build enables the hook (OVRIN_ENABLE_STEP_HOOK) and the host exports "Ovrin_GetStepKey".
class StepUtilities
{
public:
    /// Looks the host's step key up once at SDK start-up; without it step messages stay disabled.
    static void GetStepKey();

    /// Sends the message over the calling thread's step context when enabled; otherwise returns at once.
    static void SendStepMessage(const char* in_message);

    /// Whether step messages are enabled.
    static bool IsEnabled();
};
} // namespace Support
} // namespace Ovrin
