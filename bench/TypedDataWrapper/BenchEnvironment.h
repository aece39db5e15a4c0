// What the typed data model's benchmarks share: the platform, the type utilities and the factories, set up once per
// process.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SingletonWrapperT.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

namespace OvrinBench
{
/// The process-wide objects the typed data model consults.
struct Environment
{
    Environment()
    {
        using namespace Ovrin::Support;
        Platform::InitializePlatform(false, Platform::ODBC);
        SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities()));
        SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(
            AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities()));
    }

    Ovrin::Support::SqlTypeMetadataFactory sqlFactory{Ovrin::Support::ENC_UTF_8, Ovrin::Support::ENC_UTF_16LE};
    Ovrin::Support::SqlCTypeMetadataFactory cFactory;
    Ovrin::Support::SqlDataFactory dataFactory;
    Ovrin::Support::SqlConverterFactory converterFactory;
};

inline Environment& GetEnvironment()
{
    static Environment s_environment;
    return s_environment;
}
} // namespace OvrinBench
