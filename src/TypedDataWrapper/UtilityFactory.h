// UtilityFactory: creates the typed-data objects a connection works with; a driver replaces single products by
// overriding the matching operation.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"

namespace Ovrin
{
namespace DSI
{
class IConnection;
}

namespace Support
{
class SqlCDataTypeUtilities;
class SqlCTypeMetadataFactory;
class SqlConverterFactory;
class SqlDataFactory;
class SqlDataTypeUtilities;
class SqlTypeMetadataFactory;

/// Every product is a new object owned by the caller; the operations fail only for lack of memory.
class UtilityFactory
{
public:
    UtilityFactory();
    virtual ~UtilityFactory();

    /// A default-constructed converter factory (its three tables filled).
    virtual AutoPtr<SqlConverterFactory> CreateSqlConverterFactory();
    virtual AutoPtr<SqlDataFactory> CreateSqlDataFactory();
    virtual AutoPtr<SqlDataTypeUtilities> CreateSqlDataTypeUtilities();

    /// Calls the two-argument form through the object with the process-wide database encodings (8-bit, wide).
    virtual AutoPtr<SqlTypeMetadataFactory> CreateSqlTypeMetadataFactory();

    /// A SQL type metadata factory for the database's 8-bit and wide character encodings.
    virtual AutoPtr<SqlTypeMetadataFactory> CreateSqlTypeMetadataFactory(EncodingType in_sqlCharEncoding,
                                                                         EncodingType in_sqlWCharEncoding);
    virtual AutoPtr<SqlCDataTypeUtilities> CreateSqlCDataTypeUtilities();
    virtual AutoPtr<SqlCTypeMetadataFactory> CreateSqlCTypeMetadataFactory();

    /// Remembers the connection the factory serves (neither used nor owned here).
    void AssociateConnection(DSI::IConnection* in_connection) { m_connection = in_connection; }
    DSI::IConnection* GetConnection() const { return m_connection; }

    UtilityFactory(const UtilityFactory&) = delete;
    UtilityFactory& operator=(const UtilityFactory&) = delete;

protected:
    DSI::IConnection* m_connection;
};
} // namespace Support
} // namespace Ovrin
