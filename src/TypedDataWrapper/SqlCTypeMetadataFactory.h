// SqlCTypeMetadataFactory: makes C type descriptions with the standard defaults of every SQL_C code; a driver takes
// over driver-specific codes through three hooks.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class SqlCDataTypeUtilities;
class SqlCTypeMetadata;

/// Its two fields are set when the connection is set up and only read afterwards; no lock.
class SqlCTypeMetadataFactory
{
public:
    /// The C CHAR encoding starts as the application's ANSI encoding; no C type utilities (the process-wide ones).
    SqlCTypeMetadataFactory();
    virtual ~SqlCTypeMetadataFactory();

    /// False for codes below SQL_DRIVER_C_TYPE_BASE; else whether the C type utilities support the code.
    virtual bool ShouldCallCreateNewCustomSqlCTypeMetadata(std::int16_t in_cType) const;

    /// A driver's own defaults; false (this class) means the standard defaults apply.
    virtual bool ResetCustomTypeDefaults(SqlCTypeMetadata* io_metadata);

    /// A driver's own description; this class throws InvalidOperationException.
    virtual AutoPtr<SqlCTypeMetadata> CreateNewCustomSqlCTypeMetadata(std::int16_t in_cType);

    /// A caller-owned description of the code; an unknown code throws InvalidArgumentException.
    AutoPtr<SqlCTypeMetadata> CreateNewSqlCTypeMetadata(std::int16_t in_cType);

    /// Clears the flags and applies the custom, else the standard, defaults of the description's own code.
    void ResetTypeDefaults(SqlCTypeMetadata* io_metadata);

    /// The standard defaults of the description's code; leaves the octet length and the flags not named alone.
    /// A code outside the table throws InvalidArgumentException (after the encoding has been set).
    void SetupStandardTypeDefaults(SqlCTypeMetadata& io_metadata);

    void SetCCharEncoding(EncodingType in_encoding) { m_cCharEncoding = in_encoding; }
    EncodingType GetCCharEncoding() const { return m_cCharEncoding; }

    /// Null means the process-wide utilities, looked up when used.
    void SetSqlCDataTypeUtilities(SqlCDataTypeUtilities* in_utilities) { m_cDataTypeUtilities = in_utilities; }
    SqlCDataTypeUtilities* GetSqlCDataTypeUtilities() const { return m_cDataTypeUtilities; }

    SqlCTypeMetadataFactory(const SqlCTypeMetadataFactory&) = delete;
    SqlCTypeMetadataFactory& operator=(const SqlCTypeMetadataFactory&) = delete;

private:
    EncodingType m_cCharEncoding;
    SqlCDataTypeUtilities* m_cDataTypeUtilities;
};
} // namespace Support
} // namespace Ovrin
