// SqlConverterFactory: the three builder tables and the converter look-ups.
#include "TypedDataWrapper/SqlConverterFactory.h"

#include "Support/Exceptions/InvalidTypeConversionException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/ICToSqlConverter.h"
#include "TypedDataWrapper/ISqlToCConverter.h"
#include "TypedDataWrapper/ISqlToSqlConverter.h"
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

namespace Ovrin
{
namespace Support
{
namespace
{
bool InTable(long long in_type)
{
    return in_type >= 0 && in_type < TDW_TYPE_COUNT;
}

template <typename Func>
Func Cell(Func const (&in_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT], long long in_source, long long in_target)
{
    return InTable(in_source) && InTable(in_target) ? in_table[in_source][in_target] : nullptr;
}
} // namespace

SqlConverterFactory::SqlConverterFactory()
    : m_sqlToCTable{}, m_sqlToSqlTable{}, m_cToSqlTable{}, m_typeConversionInfo(nullptr), m_flagsSource(nullptr)
{
    // The tables are filled before any flags source can be associated: the initializers get null.
    InitializeSqlToCConverterTable(nullptr, m_sqlToCTable);
    InitializeSqlToSqlConverterTable(m_flagsSource, m_sqlToSqlTable);
    InitializeCToSqlConverterTable(m_flagsSource, m_cToSqlTable);
}

SqlConverterFactory::~SqlConverterFactory() = default;

bool SqlConverterFactory::CanConvertCustomCTypeToSql(std::int16_t, TDWType)
{
    return false;
}

bool SqlConverterFactory::CanConvertSqlToCustomCType(TDWType, std::int16_t)
{
    return false;
}

AutoPtr<ISqlToCConverter> SqlConverterFactory::CreateNewCustomSqlToCConverter(const SqlData&, const SqlCData&,
                                                                              IWarningListener*)
{
    return AutoPtr<ISqlToCConverter>();
}

AutoPtr<ICToSqlConverter> SqlConverterFactory::CreateNewCustomCToSqlConverter(const SqlCData&, const SqlData&,
                                                                              IWarningListener*)
{
    return AutoPtr<ICToSqlConverter>();
}

AutoPtr<ISqlToSqlConverter> SqlConverterFactory::CreateNewCustomSqlToSqlConverter(const SqlData&, const SqlData&,
                                                                                  IWarningListener*)
{
    return AutoPtr<ISqlToSqlConverter>();
}

const TypeConversionInfo& SqlConverterFactory::GetTypeConversionInfo() const
{
    return m_typeConversionInfo ? *m_typeConversionInfo : TypeConversionInfo::s_instance;
}

AutoPtr<ISqlToCConverter> SqlConverterFactory::CreateNewSqlToCConverter(const SqlData& in_source,
                                                                        const SqlCData& in_target,
                                                                        IWarningListener* in_listener)
{
    OVRIN_ASSERT(in_listener);
    AutoPtr<ISqlToCConverter> custom = CreateNewCustomSqlToCConverter(in_source, in_target, in_listener);
    if (!custom.IsNull())
        return custom;
    const SqlTypeMetadata* source = in_source.GetMetadata();
    const SqlCTypeMetadata* target = in_target.GetMetadata();
    OVRIN_ASSERT(source);
    OVRIN_ASSERT(target);
    TDWType targetType = target->GetTDWType();
    if (TDW_C_DEFAULT == targetType)
        targetType = GetTypeConversionInfo().GetCDefaultType(source->GetTDWType());
    const SqlToCBuilderFunc builder = Cell(m_sqlToCTable, source->GetTDWType(), targetType);
    if (!builder)
        ThrowUnsupportedConversionException(*source, *target);
    return builder(*source, *target, m_flagsSource);
}

AutoPtr<ICToSqlConverter> SqlConverterFactory::CreateNewCToSqlConverter(const SqlCData& in_source,
                                                                        const SqlData& in_target,
                                                                        IWarningListener* in_listener)
{
    OVRIN_ASSERT(in_listener);
    AutoPtr<ICToSqlConverter> custom = CreateNewCustomCToSqlConverter(in_source, in_target, in_listener);
    if (!custom.IsNull())
        return custom;
    const SqlCTypeMetadata* source = in_source.GetMetadata();
    const SqlTypeMetadata* target = in_target.GetMetadata();
    OVRIN_ASSERT(source);
    OVRIN_ASSERT(target);
    TDWType sourceType = source->GetTDWType();
    if (TDW_C_DEFAULT == sourceType)
        sourceType = GetTypeConversionInfo().GetCDefaultType(target->GetTDWType());
    const CToSqlBuilderFunc builder = Cell(m_cToSqlTable, sourceType, target->GetTDWType());
    if (!builder)
        ThrowUnsupportedConversionException(*source, *target);
    return builder(*source, *target, m_flagsSource);
}

AutoPtr<ISqlToSqlConverter> SqlConverterFactory::CreateNewSqlToSqlConverter(const SqlData& in_source,
                                                                            const SqlData& in_target,
                                                                            IWarningListener* in_listener)
{
    OVRIN_ASSERT(in_listener);
    AutoPtr<ISqlToSqlConverter> custom = CreateNewCustomSqlToSqlConverter(in_source, in_target, in_listener);
    if (!custom.IsNull())
        return custom;
    const SqlTypeMetadata* source = in_source.GetMetadata();
    const SqlTypeMetadata* target = in_target.GetMetadata();
    OVRIN_ASSERT(source);
    OVRIN_ASSERT(target);
    const SqlToSqlBuilderFunc builder = Cell(m_sqlToSqlTable, source->GetTDWType(), target->GetTDWType());
    if (!builder)
        ThrowUnsupportedConversionException(*source, *target);
    return builder(*source, *target, m_flagsSource);
}

void SqlConverterFactory::ThrowUnsupportedConversionException(const TypeMetadata& in_source,
                                                              const TypeMetadata& in_target)
{
    const TypeConversionInfo& info = GetTypeConversionInfo();
    OVRIN_THROW(
        InvalidTypeConversionException(SupportError(SI_ERR_DATA_CONV_ALG_NOT_SUPPORTED),
                                       QEL_LOCALIZABLE_STRING_VEC2(info.GetNameStringForTypeMetadata(&in_source),
                                                                   info.GetNameStringForTypeMetadata(&in_target))));
}

SqlToCBuilderFunc SqlConverterFactory::GetSqlToCBuilder(TDWType in_source, TDWType in_target) const
{
    return Cell(m_sqlToCTable, in_source, in_target);
}

SqlToSqlBuilderFunc SqlConverterFactory::GetSqlToSqlBuilder(TDWType in_source, TDWType in_target) const
{
    return Cell(m_sqlToSqlTable, in_source, in_target);
}

CToSqlBuilderFunc SqlConverterFactory::GetCToSqlBuilder(TDWType in_source, TDWType in_target) const
{
    return Cell(m_cToSqlTable, in_source, in_target);
}
} // namespace Support
} // namespace Ovrin
