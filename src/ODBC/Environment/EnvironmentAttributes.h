// EnvironmentAttributes: the attribute store of an environment handle.
#pragma once

#include "ODBC/Attributes/Attributes.h"
#include "Support/EncodingType.h"

namespace Ovrin
{
namespace ODBC
{
class Environment;

/// SQL_ATTR_ODBC_VERSION and SQL_ATTR_OUTPUT_NTS live in the DSI environment; SQL_ATTR_CONNECTION_POOLING,
/// SQL_ATTR_CP_MATCH and the driver manager's Unicode type (1065) in the store. Until SQL_ATTR_ODBC_VERSION has been
/// set every other attribute is refused with HY010 "FuncSeqErr".
class EnvironmentAttributes : public Attributes
{
public:
    /// The driver manager's Unicode type (not in unixODBC's headers): 1 UTF-16, 2 UTF-8, 3 UTF-32.
    static constexpr int SQL_ATTR_DRIVER_UNICODE_TYPE = 1065;

    /// Stores pooling off, strict matching and the Unicode type of the driver manager's wide encoding.
    explicit EnvironmentAttributes(Environment* in_environment);
    ~EnvironmentAttributes() override;

    /// Writes the value through ExtractAttrData; NoDataException "AttrValNotFound" when it has none.
    void GetAttribute(int in_attribute, void* out_value, int in_bufferLength, int* out_length) override;

    /// The value (owned by the store or the DSI environment); NoDataException "AttrValNotFound" when none.
    Support::AttributeData* GetAttribute(int in_attribute);

    /// HY010 "FuncSeqErr" before the version for every other attribute; HY000 "CannotFindAttrType" for an
    /// attribute that cannot be set; HY024 "InvalidAttrVal" for a version other than 2, 3 or 380 (nothing stored).
    void SetAttribute(int in_attribute, void* in_value, int in_length) override;

    /// Sets the attribute again through the store's own SetAttribute.
    void AttributeChanged(int in_attribute, void* in_value, int in_length) override;

    /// HY010 "FuncSeqErr" while SQL_ATTR_ODBC_VERSION has not been set.
    void CheckFunctionSequenceError() const;

    /// The Unicode type of a wide encoding: 2 UTF-8, 1 UTF-16, 3 UTF-32, 0 any other.
    static unsigned int UnicodeTypeOf(Support::EncodingType in_encoding);

private:
    Support::AttributeData* GetAttributeData(int in_attribute);

    Environment* m_environment; // the owner
    bool m_isVersionSet;        // the application has set SQL_ATTR_ODBC_VERSION
};
} // namespace ODBC
} // namespace Ovrin
