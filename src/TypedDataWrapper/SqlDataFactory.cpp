// SqlDataFactory: the holder of every SQL type code (from the type-code table) and the equivalent-type wrappers.
#include "TypedDataWrapper/SqlDataFactory.h"

#include "Support/Exceptions/SupportException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlVarLengthAttachedType.h"
#include "TypedDataWrapper/SqlVarLengthOwnedType.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <sqlext.h>

#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace
{
/// Image tags of the type-code table: variable-length data and no value.
struct TDWVariableImage
{
};
struct TDWNoImage
{
};

template <typename Image> struct HolderMaker
{
    static AutoPtr<SqlData> Make(const SqlTypeMetadata& in_metadata)
    {
        return AutoPtr<SqlData>(new SqlFixedLengthType<Image>(in_metadata));
    }
};

template <> struct HolderMaker<TDWVariableImage>
{
    static AutoPtr<SqlData> Make(const SqlTypeMetadata& in_metadata)
    {
        switch (in_metadata.GetBufferOwnership())
        {
        case TDW_BUFFER_OWNED:
            return AutoPtr<SqlData>(new SqlVarLengthOwnedType(in_metadata));
        case TDW_BUFFER_ATTACHED:
            return AutoPtr<SqlData>(new SqlVarLengthAttachedType(in_metadata));
        default:
            OVRIN_THROW_INVALID_ENUM(in_metadata.GetBufferOwnership());
        }
    }
};

template <> struct HolderMaker<TDWNoImage>
{
    static AutoPtr<SqlData> Make(const SqlTypeMetadata& in_metadata)
    {
        const char* name = TDW_SQL_NOTYPE == in_metadata.GetTDWType() ? "TDW_SQL_NOTYPE" : "TDW_SQL_CUSTOM";
        OVRIN_THROW(SupportException(SupportError(SI_ERR_INVALID_SQL_TDW_TYPE), QEL_LOCALIZABLE_STRING_VEC1(name)));
    }
};

// The holders store exactly the images of the type-code table.
#define TDW_SQL_TYPE(NAME, VALUE, ODBC_CODE, DISPLAY_NAME, DEFAULT_C, IMAGE, IMAGE_SIZE)                               \
    static_assert(0 == (IMAGE_SIZE) || sizeof(IMAGE) == (IMAGE_SIZE), #NAME " holds a value of its image size");
#include "TypedDataWrapper/TDWTypes.def"

/// Holds the target of a wrapper between SetWrappedSqlData and Finalize.
template <typename W> class SqlDataWrapperBase : public SqlDataFactory::WrappedSqlDataSetter
{
protected:
    SqlDataWrapperBase() : m_wrapped(nullptr) {}

    /// The bound target; without one the process stops (callers always bind first).
    SqlData* TakeWrapped()
    {
        OVRIN_ABORT_ASSERT(this->m_wrapped);
        SqlData* target = m_wrapped;
        m_wrapped = nullptr;
        return target;
    }

    SqlData* m_wrapped;
};

/// A fixed-size holder of the source type whose value bytes are copied into the target at Finalize.
template <typename H, typename W> class WrapperSqlData final : public H, public SqlDataWrapperBase<W>
{
public:
    explicit WrapperSqlData(const SqlTypeMetadata& in_metadata) : H(in_metadata) {}

    void SetWrappedSqlData(SqlData& io_target) override { this->m_wrapped = &io_target; }

    SqlData* Finalize() override
    {
        SqlData* target = this->TakeWrapped();
        if (!this->IsNull())
            std::memcpy(target->GetBuffer(), this->GetBuffer(), sizeof(this->GetValue()));
        target->SetNull(this->IsNull());
        return target;
    }
};

/// An owned variable-length holder of the source type that writes straight into the target's buffer.
template <>
class WrapperSqlData<SqlVarLengthOwnedType, SqlVarLengthOwnedType> final
    : public SqlVarLengthOwnedType,
      public SqlDataWrapperBase<SqlVarLengthOwnedType>
{
public:
    explicit WrapperSqlData(const SqlTypeMetadata& in_metadata) : SqlVarLengthOwnedType(in_metadata) {}

    void SetWrappedSqlData(SqlData& io_target) override
    {
        SqlVarLengthOwnedType* target = dynamic_cast<SqlVarLengthOwnedType*>(&io_target);
        OVRIN_ASSERT(target);
        m_wrapped = target;
        OverrideDataBuffer(target->GetOwnedBuffer());
    }

    SqlData* Finalize() override
    {
        SqlData* target = TakeWrapped();
        StopOverridingDataBuffer();
        target->SetNull(IsNull());
        return target;
    }

    void SetLength(unsigned int in_length) override
    {
        Target().SetLength(in_length);
        Follow();
    }

    void SetBuffer(AutoArrayPtr<unsigned char> in_buffer, unsigned int in_length) override
    {
        Target().SetBuffer(std::move(in_buffer), in_length);
        Follow();
    }

    AutoArrayPtr<unsigned char> TakeBuffer() override
    {
        AutoArrayPtr<unsigned char> taken = Target().TakeBuffer();
        Follow();
        return taken;
    }

private:
    SqlVarLengthOwnedType& Target()
    {
        OVRIN_ASSERT(this->m_wrapped);
        return static_cast<SqlVarLengthOwnedType&>(*m_wrapped);
    }

    void Follow()
    {
        UpdateBufferInUse();
        m_length = m_wrapped->GetLength();
    }
};

typedef WrapperSqlData<SqlFixedLengthType<TDWExactNumericType>, SqlFixedLengthType<TDWExactNumericType>>
    ExactNumericWrapper;
typedef WrapperSqlData<SqlFixedLengthType<double>, SqlFixedLengthType<double>> DoubleWrapper;
typedef WrapperSqlData<SqlFixedLengthType<unsigned char>, SqlFixedLengthType<unsigned char>> UnsignedByteWrapper;
typedef WrapperSqlData<SqlFixedLengthType<unsigned char>, SqlFixedLengthType<signed char>> SignedByteWrapper;
typedef WrapperSqlData<SqlVarLengthOwnedType, SqlVarLengthOwnedType> OwnedWrapper;

template <typename Wrapper>
SqlDataFactory::WrappedSqlDataSetter* MakeWrapper(const SqlTypeMetadata& in_source, AutoPtr<SqlData>& out_wrapper)
{
    Wrapper* wrapper = new Wrapper(in_source);
    out_wrapper.Reset(wrapper);
    return wrapper;
}

bool IsExactNumericCode(std::int16_t in_sqlType)
{
    return SQL_NUMERIC == in_sqlType || SQL_DECIMAL == in_sqlType;
}

bool IsDoubleCode(std::int16_t in_sqlType)
{
    return SQL_FLOAT == in_sqlType || SQL_DOUBLE == in_sqlType;
}
} // namespace

SqlDataFactory::WrappedSqlDataSetter::~WrappedSqlDataSetter() = default;

SqlDataFactory::SqlDataFactory() = default;

SqlDataFactory::~SqlDataFactory() = default;

bool SqlDataFactory::OverridesStandardType(const SqlTypeMetadata& in_metadata)
{
    return !CreateNewCustomSqlData(in_metadata).IsNull();
}

AutoPtr<SqlData> SqlDataFactory::CreateNewCustomSqlData(const SqlTypeMetadata&)
{
    return AutoPtr<SqlData>();
}

AutoPtr<SqlData> SqlDataFactory::CreateNewSqlData(const SqlTypeMetadata& in_metadata)
{
    AutoPtr<SqlData> custom = CreateNewCustomSqlData(in_metadata);
    if (!custom.IsNull())
        return custom;
    switch (in_metadata.GetTDWType())
    {
#define TDW_SQL_TYPE(NAME, VALUE, ODBC_CODE, DISPLAY_NAME, DEFAULT_C, IMAGE, IMAGE_SIZE)                               \
    case NAME:                                                                                                         \
        return HolderMaker<IMAGE>::Make(in_metadata);
#include "TypedDataWrapper/TDWTypes.def"
    default:
        OVRIN_THROW_INVALID_ENUM(in_metadata.GetTDWType());
    }
}

SqlDataFactory::WrappedSqlDataSetter*
SqlDataFactory::CreateWrapperForStandardEquivalentTypes(const SqlTypeMetadata& in_source,
                                                        const SqlTypeMetadata& in_target, AutoPtr<SqlData>& out_wrapper)
{
    out_wrapper.Reset();
    if (0 != in_source.GetUserDataType() || 0 != in_target.GetUserDataType())
        return nullptr;
    if (OverridesStandardType(in_source) || OverridesStandardType(in_target))
        return nullptr;

    const std::int16_t sourceType = in_source.GetSqlType();
    const std::int16_t targetType = in_target.GetSqlType();
    if (IsExactNumericCode(sourceType) && IsExactNumericCode(targetType) &&
        in_source.GetScale() == in_target.GetScale() && in_target.GetPrecision() >= in_source.GetPrecision())
        return MakeWrapper<ExactNumericWrapper>(in_source, out_wrapper);
    if (IsDoubleCode(targetType))
    {
        if (IsDoubleCode(sourceType))
            return MakeWrapper<DoubleWrapper>(in_source, out_wrapper);
    }
    else if (SQL_BIT == targetType)
    {
        if (TDW_SQL_UTINYINT == in_source.GetTDWType())
            return MakeWrapper<UnsignedByteWrapper>(in_source, out_wrapper);
        if (TDW_SQL_STINYINT == in_source.GetTDWType())
            return MakeWrapper<SignedByteWrapper>(in_source, out_wrapper);
        return nullptr;
    }

    if (in_source.GetBufferOwnership() != in_target.GetBufferOwnership())
        return nullptr;
    if (!(in_source.IsBinaryType() && in_target.IsBinaryType()))
    {
        if (!in_source.IsAnyCharacterType() || !in_target.IsAnyCharacterType())
            return nullptr;
        if (!Internal::CharacterEncodingsMatch(in_source.GetEncoding(), in_target.GetEncoding()))
            return nullptr;
    }
    switch (in_source.GetBufferOwnership())
    {
    case TDW_BUFFER_ATTACHED:
        return nullptr;
    case TDW_BUFFER_OWNED:
        return MakeWrapper<OwnedWrapper>(in_source, out_wrapper);
    default:
        OVRIN_THROW_INVALID_ENUM(in_source.GetBufferOwnership());
    }
}
} // namespace Support
} // namespace Ovrin
