// SqlTypeMetadataFactory: makes SQL type descriptions with the standard attributes of every ODBC SQL type code,
// resets them and changes their signedness; a driver takes over custom types through four hooks.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "TypedDataWrapper/TDWType.h"

namespace Ovrin
{
namespace Support
{
class IConversionFlagsSource;
class SqlDataTypeUtilities;
class SqlTypeMetadata;

/// No lock: several threads may make descriptions at once while nobody changes the encodings or the flags source.
class SqlTypeMetadataFactory
{
public:
    /// The encodings of SQL CHAR-family and WCHAR-family data; no SQL type utilities and no flags source yet.
    SqlTypeMetadataFactory(EncodingType in_sqlCharEncoding, EncodingType in_sqlWCharEncoding);
    virtual ~SqlTypeMetadataFactory();

    /// A driver's description for a type it handles itself; null (this class) means the standard one.
    virtual SqlTypeMetadata* CreateNewCustomSqlTypeMetadata(short in_sqlType, bool in_isUnsigned,
                                                            TDWBufferOwnership in_ownership);

    /// Re-applies a driver's own defaults; false (this class) means the standard defaults apply.
    virtual bool SetCustomTypeDefaults(short in_sqlType, SqlTypeMetadata& io_metadata);

    /// Changes the signedness of a driver's own type; false (this class) means the standard rule applies.
    virtual bool SetCustomTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned);

    /// The signedness of a type made without one (true = unsigned); here true only for SQL_TINYINT.
    virtual bool GetStandardSignednessDefaults(short in_sqlType);

    /// A caller-owned description: the custom hook's answer when it gives one, else the standard attributes. A
    /// code outside the standard set throws SupportException (SQLTypeNotSupported).
    AutoPtr<SqlTypeMetadata> CreateNewSqlTypeMetadata(short in_sqlType, bool in_isUnsigned = false,
                                                      TDWBufferOwnership in_ownership = TDW_BUFFER_OWNED);

    /// Gives a description the standard attributes of the code; the changes made before a failure remain.
    void SetupStandardMetadata(SqlTypeMetadata& io_metadata, short in_sqlType, bool in_isUnsigned,
                               TDWBufferOwnership in_ownership);

    /// The custom defaults, else the standard ones.
    void SetTypeDefaults(short in_sqlType, SqlTypeMetadata& io_metadata);

    /// Re-applies the standard attributes keeping some of the description's own values (length, precision,
    /// scale, by type family); code 0 and unknown codes throw SQLTypeNotSupported.
    void SetStandardTypeDefaults(short in_sqlType, SqlTypeMetadata& io_metadata);

    /// Nothing when the flag already has the value; else the custom rule, then the standard one.
    void SetTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned);

    /// Stores the flag; for the integer types switches the type code and the sizes and name that depend on it.
    void SetStandardTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned);

    void SetSqlCharEncoding(EncodingType in_encoding) { m_sqlCharEncoding = in_encoding; }
    void SetSqlWCharEncoding(EncodingType in_encoding) { m_sqlWCharEncoding = in_encoding; }
    EncodingType GetSqlCharEncoding() const { return m_sqlCharEncoding; }
    EncodingType GetSqlWCharEncoding() const { return m_sqlWCharEncoding; }

    /// Null means the process-wide utilities, looked up when used.
    void SetSqlDataTypeUtilities(SqlDataTypeUtilities* in_utilities) { m_sqlDataTypeUtilities = in_utilities; }
    SqlDataTypeUtilities* GetSqlDataTypeUtilities() const { return m_sqlDataTypeUtilities; }

    void AssociateConversionFlagsSource(IConversionFlagsSource& in_flagsSource) { m_flagsSource = &in_flagsSource; }
    IConversionFlagsSource* GetConversionFlagsSource() const { return m_flagsSource; }

    SqlTypeMetadataFactory(const SqlTypeMetadataFactory&) = delete;
    SqlTypeMetadataFactory& operator=(const SqlTypeMetadataFactory&) = delete;

private:
    SqlDataTypeUtilities& GetUtilities() const;

    SqlDataTypeUtilities* m_sqlDataTypeUtilities;
    EncodingType m_sqlCharEncoding;
    EncodingType m_sqlWCharEncoding;
    IConversionFlagsSource* m_flagsSource;
};
} // namespace Support
} // namespace Ovrin
