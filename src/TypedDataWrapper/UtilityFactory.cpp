// UtilityFactory: the default products.
#include "TypedDataWrapper/UtilityFactory.h"

#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

namespace Ovrin
{
namespace Support
{
UtilityFactory::UtilityFactory() : m_connection(nullptr) {}

UtilityFactory::~UtilityFactory() = default;

AutoPtr<SqlConverterFactory> UtilityFactory::CreateSqlConverterFactory()
{
    return AutoPtr<SqlConverterFactory>(new SqlConverterFactory());
}

AutoPtr<SqlDataFactory> UtilityFactory::CreateSqlDataFactory()
{
    return AutoPtr<SqlDataFactory>(new SqlDataFactory());
}

AutoPtr<SqlDataTypeUtilities> UtilityFactory::CreateSqlDataTypeUtilities()
{
    return AutoPtr<SqlDataTypeUtilities>(new SqlDataTypeUtilities());
}

AutoPtr<SqlTypeMetadataFactory> UtilityFactory::CreateSqlTypeMetadataFactory()
{
    return CreateSqlTypeMetadataFactory(ovrin_wstring::s_databaseCharEncoding, ovrin_wstring::s_databaseWCharEncoding);
}

AutoPtr<SqlTypeMetadataFactory> UtilityFactory::CreateSqlTypeMetadataFactory(EncodingType in_sqlCharEncoding,
                                                                             EncodingType in_sqlWCharEncoding)
{
    return AutoPtr<SqlTypeMetadataFactory>(new SqlTypeMetadataFactory(in_sqlCharEncoding, in_sqlWCharEncoding));
}

AutoPtr<SqlCDataTypeUtilities> UtilityFactory::CreateSqlCDataTypeUtilities()
{
    return AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities());
}

AutoPtr<SqlCTypeMetadataFactory> UtilityFactory::CreateSqlCTypeMetadataFactory()
{
    return AutoPtr<SqlCTypeMetadataFactory>(new SqlCTypeMetadataFactory());
}
} // namespace Support
} // namespace Ovrin
