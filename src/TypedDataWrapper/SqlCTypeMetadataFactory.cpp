// SqlCTypeMetadataFactory: the standard defaults of C descriptions from the C type registry.
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"

#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/Internal/CTypeRegistry.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"

#include <string>

namespace Ovrin
{
namespace Support
{
SqlCTypeMetadataFactory::SqlCTypeMetadataFactory()
    : m_cCharEncoding(ovrin_wstring::s_appCharEncoding), m_cDataTypeUtilities(nullptr)
{
}

SqlCTypeMetadataFactory::~SqlCTypeMetadataFactory() = default;

bool SqlCTypeMetadataFactory::ShouldCallCreateNewCustomSqlCTypeMetadata(std::int16_t in_cType) const
{
    // The utilities are looked up first, whatever the code.
    const SqlCDataTypeUtilities& utilities =
        m_cDataTypeUtilities ? *m_cDataTypeUtilities : *SingletonWrapperT<SqlCDataTypeUtilities>::GetInstance();
    return in_cType >= SQL_DRIVER_C_TYPE_BASE && utilities.IsSupportedCustomType(in_cType);
}

bool SqlCTypeMetadataFactory::ResetCustomTypeDefaults(SqlCTypeMetadata*)
{
    return false;
}

AutoPtr<SqlCTypeMetadata> SqlCTypeMetadataFactory::CreateNewCustomSqlCTypeMetadata(std::int16_t)
{
    OVRIN_THROW(InvalidOperationException(
        SupportError(SI_ERR_INVALID_OPR),
        QEL_LOCALIZABLE_STRING_VEC1("SqlCTypeMetadataFactory::CreateNewCustomSqlCTypeMetadata")));
}

AutoPtr<SqlCTypeMetadata> SqlCTypeMetadataFactory::CreateNewSqlCTypeMetadata(std::int16_t in_cType)
{
    if (ShouldCallCreateNewCustomSqlCTypeMetadata(in_cType))
        return CreateNewCustomSqlCTypeMetadata(in_cType);
    AutoPtr<SqlCTypeMetadata> metadata(new SqlCTypeMetadata(in_cType));
    metadata->ClearTypeFlags();
    if (!ResetCustomTypeDefaults(metadata.Get()))
        SetupStandardTypeDefaults(*metadata);
    return metadata;
}

void SqlCTypeMetadataFactory::ResetTypeDefaults(SqlCTypeMetadata* io_metadata)
{
    io_metadata->ClearTypeFlags();
    if (!ResetCustomTypeDefaults(io_metadata))
        SetupStandardTypeDefaults(*io_metadata);
}

void SqlCTypeMetadataFactory::SetupStandardTypeDefaults(SqlCTypeMetadata& io_metadata)
{
    const Internal::CTypeRow* row = Internal::FindCTypeRow(io_metadata.m_sqlCType);
    io_metadata.SetEncoding(row && row->cCharEncoding ? m_cCharEncoding : ovrin_wstring::s_driverManagerEncoding);
    if (!row)
    {
        OVRIN_THROW(InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG_PARAM),
                                             QEL_LOCALIZABLE_STRING_VEC1("io_typeMetadata")));
    }
    io_metadata.SetTDWType(row->metadataType);
    io_metadata.SetNumPrecRadix(row->radix);
    io_metadata.m_isFixedLength = row->isFixedLength;
    io_metadata.m_fixedLength = row->fixedLength;
    io_metadata.m_precision = row->precision;
    io_metadata.m_scale = row->scale;
    io_metadata.SetLength(row->length);
    io_metadata.SetIntervalPrecision(row->intervalPrecision);
    io_metadata.SetTypeFlags(row->flags);
}
} // namespace Support
} // namespace Ovrin
