// Start-up hooks of ovrin_wstring that later start-up code installs (the settings reader, the platform object).
#pragma once

#include "Support/EncodingType.h"

#include <string>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
/// Where InitializeAppCharEncoding reads the configured application encoding (ENC_INVALID: none configured).
/// The settings reader installs its GetAppCharEncoding; without a source ICU's default encoding is used.
typedef EncodingType (*AppCharEncodingSource)();
void SetAppCharEncodingSource(AppCharEncodingSource in_source);

/// Where the encoding statics report their start-up messages. The platform installs its LogToStdErr; without a sink
/// the messages go to the low-level trace only.
typedef void (*StartupMessageSink)(const std::string& in_message);
void SetStartupMessageSink(StartupMessageSink in_sink);
} // namespace Internal
} // namespace Support
} // namespace Ovrin
