// The failure paths of number casts.
#include "Support/NumberCast.h"

#include "Support/ErrorException.h"
#include "Support/SupportMessageKeys.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
void ThrowNumberCastException(const char* in_function, long in_line, const char* in_value, const char* in_sourceType,
                              const char* in_destinationType, const char* in_file, const char* in_failedCheck)
{
    // A relaxed load is enough for reading the flag itself; it orders no other memory access. The
    // exception below is raised whether or not tracing is on.
    if (ovrin_trace_mode.load(std::memory_order_relaxed))
    {
        ovrin_trace(1, in_function, in_file, static_cast<int>(in_line), ToolsCheck::CAST_FAILED_FORMAT, in_value,
                    in_sourceType, in_destinationType, in_failedCheck);
    }
    // The function, line and file go to the trace above, never into the text an application is shown.
    std::vector<ovrin_wstring> params;
    // The order is value, source type, destination type, failed check, the same as in the trace
    // and abort calls. The vector is filled at run time, so the compile-time count check of
    // MakeMessageParams does not cover it.
    params.reserve(4);
    params.emplace_back(ovrin_wstring::CreateFromUTF8(in_value));
    params.emplace_back(ovrin_wstring::CreateFromUTF8(in_sourceType));
    params.emplace_back(ovrin_wstring::CreateFromUTF8(in_destinationType));
    params.emplace_back(ovrin_wstring::CreateFromUTF8(in_failedCheck));
    OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR, SUPPORT_ERROR, Msg::Support::NumberCastError, params, -1, -1));
}

void AbortNumberCast(const char* in_function, long in_line, const char* in_value, const char* in_sourceType,
                     const char* in_destinationType, const char* in_file, const char* in_failedCheck)
{
    // Unlike the throwing path, this one writes its message without looking at the trace mode.
    abort_helper(in_function, in_file, static_cast<int>(in_line), "CAST_FAILED_FORMAT")
        .OutputAbortMessage(ToolsCheck::CAST_FAILED_FORMAT, in_value, in_sourceType, in_destinationType,
                            in_failedCheck);
    // The function is declared [[noreturn]], so control must not run off its end; this call has to
    // stay last.
    OvrinFastFail();
}

namespace
{
/// Raises or aborts with the failing value already written as text.
[[noreturn]] void FailNumberCastWithText(bool in_throw, const char* in_function, long in_line,
                                         const std::string& in_value, const std::type_info& in_from,
                                         const std::type_info& in_to, const char* in_file, const char* in_failedCheck)
{
    // No else is needed, because the throwing function never returns. The c_str() pointer is valid
    // only while the caller's temporary string lives, which is until this call is left, by
    // unwinding too.
    if (in_throw)
        ThrowNumberCastException(in_function, in_line, in_value.c_str(), in_from.name(), in_to.name(), in_file,
                                 in_failedCheck);
    AbortNumberCast(in_function, in_line, in_value.c_str(), in_from.name(), in_to.name(), in_file, in_failedCheck);
}
} // namespace

// Chosen when the error behaviours widen a signed From to long long. An int of -1 cast to an
// unsigned type is reported as "-1", with in_from still naming int and not the widened type.
void FailNumberCast(bool in_throw, const char* in_function, long in_line, long long in_value,
                    const std::type_info& in_from, const std::type_info& in_to, const char* in_file,
                    const char* in_failedCheck)
{
    FailNumberCastWithText(in_throw, in_function, in_line, std::to_string(in_value), in_from, in_to, in_file,
                           in_failedCheck);
}

// Unsigned sources need their own overload: 18446744073709551615 keeps its digits here, whereas
// converted to long long it would be written as "-1".
void FailNumberCast(bool in_throw, const char* in_function, long in_line, unsigned long long in_value,
                    const std::type_info& in_from, const std::type_info& in_to, const char* in_file,
                    const char* in_failedCheck)
{
    FailNumberCastWithText(in_throw, in_function, in_line, std::to_string(in_value), in_from, in_to, in_file,
                           in_failedCheck);
}
} // namespace Impl
} // namespace Support
} // namespace Ovrin
