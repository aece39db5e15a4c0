// SqlTypeMetadataFactory: the standard set-up of SQL type descriptions from the SQL type registry.
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include "Support/Exceptions/SupportException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/SingletonWrapperT.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/Internal/SqlTypeRegistry.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <iterator>
#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
namespace
{
/// The name without its "SQL_" prefix (names without one are returned unchanged).
ovrin_wstring WithoutSqlPrefix(const ovrin_wstring& in_name)
{
    // Built once, on the first call, and then shared by later calls.
    static const ovrin_wstring prefix("SQL_");
    if (!in_name.StartsWith(prefix))
        return in_name;
    const int prefixLength = prefix.GetLength();
    // The constructor takes a byte count, hence the factor 2 for UTF-16 units. For "SQL_CHAR" (8
    // units) it starts at unit 4 and reads (8 - 4) * 2 = 8 bytes, giving "CHAR".
    return ovrin_wstring(in_name.GetConstBuffer() + prefixLength, (in_name.GetLength() - prefixLength) * 2,
                         ENC_UTF_16LE);
}

/// The type name a standard description ends with, per registry row (WithoutSqlPrefix of the row's name): made once,
/// as constants that the descriptions share.
const ovrin_wstring& StandardTypeName(const Internal::SqlTypeRow& in_row)
{
    // A static local is initialised under the language's own guard, so concurrent first calls
    // still build the list once. The entries stand in registry order, which the index below relies
    // on.
    static const std::vector<ovrin_wstring> s_names = []
    {
        std::vector<ovrin_wstring> names;
        names.reserve(std::size(Internal::SQL_TYPE_REGISTRY));
        for (const Internal::SqlTypeRow& row : Internal::SQL_TYPE_REGISTRY)
            names.push_back(ovrin_wstring::Constant(WithoutSqlPrefix(row.typeName ? *row.typeName : *row.name)));
        return names;
    }();
    // The index is the row's distance from the start of the registry, so in_row must be the
    // registry's own element; a copy of a row would give a meaningless index.
    return s_names[static_cast<std::size_t>(&in_row - std::begin(Internal::SQL_TYPE_REGISTRY))];
}
} // namespace

SqlTypeMetadataFactory::SqlTypeMetadataFactory(EncodingType in_sqlCharEncoding, EncodingType in_sqlWCharEncoding)
    : m_sqlDataTypeUtilities(nullptr), m_sqlCharEncoding(in_sqlCharEncoding), m_sqlWCharEncoding(in_sqlWCharEncoding),
      m_flagsSource(nullptr)
{
}

SqlTypeMetadataFactory::~SqlTypeMetadataFactory() = default;

SqlTypeMetadata* SqlTypeMetadataFactory::CreateNewCustomSqlTypeMetadata(short, bool, TDWBufferOwnership)
{
    return nullptr;
}

bool SqlTypeMetadataFactory::SetCustomTypeDefaults(short, SqlTypeMetadata&)
{
    return false;
}

bool SqlTypeMetadataFactory::SetCustomTypeSign(SqlTypeMetadata&, bool)
{
    return false;
}

bool SqlTypeMetadataFactory::GetStandardSignednessDefaults(short in_sqlType)
{
    return SQL_TINYINT == in_sqlType;
}

SqlDataTypeUtilities& SqlTypeMetadataFactory::GetUtilities() const
{
    // The singleton is looked up on each call and not stored, so utilities set later take effect
    // at once.
    return m_sqlDataTypeUtilities ? *m_sqlDataTypeUtilities : *SingletonWrapperT<SqlDataTypeUtilities>::GetInstance();
}

AutoPtr<SqlTypeMetadata> SqlTypeMetadataFactory::CreateNewSqlTypeMetadata(short in_sqlType, bool in_isUnsigned,
                                                                          TDWBufferOwnership in_ownership)
{
    // A driver's object is returned as it is: the standard set-up is not run on it, and the
    // AutoPtr takes over its ownership.
    if (SqlTypeMetadata* custom = CreateNewCustomSqlTypeMetadata(in_sqlType, in_isUnsigned, in_ownership))
        return AutoPtr<SqlTypeMetadata>(custom);
    // Held by the AutoPtr before the set-up, so that an exception from there (an unknown type
    // code, for instance) frees the object.
    AutoPtr<SqlTypeMetadata> metadata(new SqlTypeMetadata(*this));
    SetupStandardMetadata(*metadata, in_sqlType, in_isUnsigned, in_ownership);
    return metadata;
}

void SqlTypeMetadataFactory::SetupStandardMetadata(SqlTypeMetadata& io_metadata, short in_sqlType, bool in_isUnsigned,
                                                   TDWBufferOwnership in_ownership)
{
    io_metadata.SetSqlType(in_sqlType);
    io_metadata.SetUserDataType(0);
    io_metadata.ClearTypeFlags();
    // Written directly, because SetIsUnsigned would start a sign change for a description that is
    // only half set up. The value true also decides which SetIsUnsigned calls further down have an
    // effect.
    io_metadata.m_isUnsigned = true;

    SqlDataTypeUtilities& utilities = GetUtilities();
    io_metadata.SetIntervalCode(utilities.GetIntervalCodeFromConciseType(in_sqlType));
    io_metadata.SetVerboseType(utilities.GetVerboseTypeFromConciseType(in_sqlType));

    const Internal::SqlTypeRow* row = Internal::FindSqlTypeRow(in_sqlType);
    // The type code, flags, interval code and verbose type have already been changed when this
    // throws.
    if (!row)
    {
        OVRIN_THROW(SupportException(
            SupportError(SI_ERR_INVALID_SQL_TYPE),
            QEL_LOCALIZABLE_STRING_VEC2(utilities.GetStringForSqlType(in_sqlType), std::to_string(in_sqlType))));
    }

    // The order matters: SetPrecision's rules read the flags and the type code set so far.
    const bool unsignedVariant = Internal::SIGN_FROM_ARGUMENT == row->sign && in_isUnsigned;
    io_metadata.SetTDWType(unsignedVariant ? row->unsignedType : row->signedType);
    io_metadata.SetTypeName(row->typeName ? *row->typeName : *row->name);
    io_metadata.SetLocalTypeName(unsignedVariant ? *row->localNameUnsigned : *row->localName);
    // A row that marks a size as computed leaves the stored number alone, so a description that is
    // being reset keeps its earlier one.
    if (Internal::SIZE_COMPUTED != row->columnSize)
        io_metadata.SetColumnSize(unsignedVariant ? row->columnSizeUnsigned : row->columnSize);
    if (Internal::SIZE_COMPUTED != row->displaySize)
        io_metadata.SetDisplaySize(unsignedVariant ? row->displaySizeUnsigned : row->displaySize);
    if (Internal::OCTET_LENGTH_COMPUTED != row->octetLength)
        io_metadata.SetOctetLength(row->octetLength);
    io_metadata.SetLiteralPrefix(*row->prefix);
    io_metadata.SetLiteralSuffix(*row->suffix);
    io_metadata.SetIsFixedPrecScale(false);
    switch (row->sign)
    {
    case Internal::SIGN_FROM_ARGUMENT:
        // Calls the standard rule directly, without the equality test of SetTypeSign and without
        // the driver's SetCustomTypeSign hook.
        SetStandardTypeSign(io_metadata, in_isUnsigned);
        break;
    case Internal::SIGN_SIGNED:
        // The flag is still true from above, so this is a real change: it passes through
        // SetTypeSign and thereby through the custom hook.
        io_metadata.SetIsUnsigned(false);
        break;
    case Internal::SIGN_STAYS_UNSIGNED:
        // The flag is already true, so SetTypeSign returns at once and no hook runs.
        io_metadata.SetIsUnsigned(true);
        break;
    }
    // Only the exact numeric flag goes in first, because SetPrecision needs it to choose its rule;
    // for these types it also replaces the octet length set above. The row's remaining flags
    // follow at the end.
    io_metadata.SetTypeFlags(row->flags & TDW_FLAG_EXACT_NUMERIC);
    io_metadata.SetPrecision(unsignedVariant ? row->precisionUnsigned : row->precision);
    io_metadata.SetScale(0);
    io_metadata.SetLength(row->length);
    io_metadata.SetIntervalPrecision(row->intervalPrecision);
    io_metadata.SetNumPrecRadix(row->radix);
    io_metadata.SetEncoding(row->wide ? m_sqlWCharEncoding : m_sqlCharEncoding);
    // A row that does not take ownership from the argument gets an owned buffer, even if the
    // caller asked for an attached one.
    io_metadata.SetBufferOwnership(row->ownershipFromArgument ? in_ownership : TDW_BUFFER_OWNED);
    io_metadata.SetIsWideType(row->wide);
    io_metadata.SetTypeFlags(row->flags);

    // Replaces the registry name given earlier with the shared constant without "SQL_", so it has
    // to stay after that call.
    io_metadata.SetTypeName(StandardTypeName(*row));
}

void SqlTypeMetadataFactory::SetTypeDefaults(short in_sqlType, SqlTypeMetadata& io_metadata)
{
    if (!SetCustomTypeDefaults(in_sqlType, io_metadata))
        SetStandardTypeDefaults(in_sqlType, io_metadata);
}

void SqlTypeMetadataFactory::SetStandardTypeDefaults(short in_sqlType, SqlTypeMetadata& io_metadata)
{
    // Read before the set-up, which overwrites all three.
    const std::uint64_t length = io_metadata.GetLength();
    const std::int16_t scale = io_metadata.GetScale();
    const std::int16_t precision = io_metadata.GetPrecision();

    // The old signedness is not kept: the virtual default for the code decides it. The old buffer
    // ownership is passed on and survives where the row accepts it.
    SetupStandardMetadata(io_metadata, in_sqlType, GetStandardSignednessDefaults(in_sqlType),
                          io_metadata.GetBufferOwnership());

    // The row needs no null check, since the set-up above has already thrown for a code without
    // one.
    switch (Internal::FindSqlTypeRow(in_sqlType)->restore)
    {
    // A description with precision 10 and scale 2 has the row's precision and scale 0 after the
    // set-up, and gets 10 and 2 back here. SetPrecision validates again, so an old precision that
    // the new type forbids throws.
    case Internal::RESTORE_LENGTH_PRECISION_SCALE:
        io_metadata.SetLength(length);
        io_metadata.SetPrecision(precision);
        io_metadata.SetScale(scale);
        break;
    case Internal::RESTORE_SCALE:
        io_metadata.SetScale(scale);
        break;
    case Internal::RESTORE_LENGTH:
        io_metadata.SetLength(length);
        break;
    case Internal::RESTORE_NOTHING:
        break;
    // Reached only after the set-up, so the description already carries the new type's attributes
    // when this throws.
    case Internal::RESTORE_NOT_SUPPORTED:
        OVRIN_THROW(SupportException(
            SupportError(SI_ERR_INVALID_SQL_TYPE),
            QEL_LOCALIZABLE_STRING_VEC2(GetUtilities().GetStringForSqlType(in_sqlType), std::to_string(in_sqlType))));
    }
}

void SqlTypeMetadataFactory::SetTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned)
{
    if (io_metadata.IsUnsigned() == in_isUnsigned)
        return;
    if (!SetCustomTypeSign(io_metadata, in_isUnsigned))
        SetStandardTypeSign(io_metadata, in_isUnsigned);
}

void SqlTypeMetadataFactory::SetStandardTypeSign(SqlTypeMetadata& io_metadata, bool in_isUnsigned)
{
    // Stored directly, since SetIsUnsigned leads back here through SetTypeSign.
    io_metadata.m_isUnsigned = in_isUnsigned;
    const Internal::SqlTypeRow* row = Internal::FindSqlTypeRow(io_metadata.GetSqlType());
    // For a code without a registry row, or a row whose sign affects nothing else, the flag is the
    // whole change.
    if (!row || Internal::SWITCH_FLAG_ONLY == row->signSwitch)
        return;
    io_metadata.SetTDWType(in_isUnsigned ? row->unsignedType : row->signedType);
    // A row switches either its display size or its column size and precision; the other group
    // keeps its values. Both local names must be present in any row that gets this far, as they
    // are dereferenced below.
    if (Internal::SWITCH_DISPLAY_SIZE == row->signSwitch)
    {
        io_metadata.SetDisplaySize(in_isUnsigned ? row->displaySizeUnsigned : row->displaySize);
    }
    else
    {
        io_metadata.SetColumnSize(in_isUnsigned ? row->columnSizeUnsigned : row->columnSize);
        io_metadata.SetPrecision(in_isUnsigned ? row->precisionUnsigned : row->precision);
    }
    io_metadata.SetLocalTypeName(in_isUnsigned ? *row->localNameUnsigned : *row->localName);
}
} // namespace Support
} // namespace Ovrin
