// A parameter source as the ODBC layer presents one to the protocol client: its SQL type and number, its bytes or
// its text (in a character-backed holder), the NULL, default and pushed flags, and what a registration set on it.
#pragma once

#include "DSI/IParameterSource.h"
#include "PostgreSQLODBC/support/TextOnlyHolder.h"
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <memory>
#include <optional>
#include <string>

namespace OvrinTest
{
/// One parameter; every setter but the registration ones is ignored.
class FakeParameterSource : public Ovrin::DSI::IParameterSource
{
public:
    /// in_metadata: the type's metadata (names the type in errors); the source keeps it.
    FakeParameterSource(std::int16_t in_sqlType, std::uint16_t in_number,
                        Ovrin::Support::AutoPtr<Ovrin::Support::SqlTypeMetadata> in_metadata);
    ~FakeParameterSource() override;

    /// Raw input (character, bit and binary types); nullopt gives null data.
    void SetBytes(std::optional<std::string> in_bytes) { m_bytes = std::move(in_bytes); }
    /// Text of a text-rendered type, held in a character-backed holder.
    void SetText(const std::string& in_text);

    bool isNull = false;
    bool isDefault = false;
    bool isPushed = false;

    // What a registration set.
    std::int16_t registeredSqlType = 0;
    std::int64_t registeredLength = -1;
    std::int16_t registeredPrecision = -1;
    std::int16_t registeredScale = -1;
    Ovrin::DSI::DSIParameterType registeredDirection = Ovrin::DSI::DSI_PARAM_INPUT;

    std::int32_t GetIntervalPrecision() override { return 0; }
    std::uint64_t GetLength() override { return 0; }
    const Ovrin::Support::ovrin_wstring& GetName() override;
    std::int32_t GetNumPrecRadix() override { return 0; }
    std::int64_t GetOctetLength() override { return 0; }
    Ovrin::DSI::DSIParameterType GetParameterType() override { return registeredDirection; }
    std::int16_t GetPrecision() override { return 0; }
    std::int16_t GetScale() override { return 0; }
    Ovrin::Support::EncodingType GetEncoding() override { return Ovrin::Support::ENC_UTF_8; }
    std::int16_t GetSqlType() override { return m_sqlType; }
    std::int16_t GetDataSourceType() override { return m_sqlType; }
    Ovrin::DSI::DSINullable IsNullable() override { return Ovrin::DSI::DSI_NULLABLE_UNKNOWN; }
    bool IsUnsigned() override { return false; }
    std::uint16_t GetParameterNumber() override { return m_number; }
    bool IsCaseSensitive() override { return false; }
    bool IsUnnamed() override { return true; }
    Ovrin::Support::SqlTypeMetadata* GetMetadata() override { return m_metadata.Get(); }
    Ovrin::Support::AttributeData* GetCustomField(std::int16_t) override { return nullptr; }
    bool HasBindingChanged() override { return false; }
    void SetCaseSensitive(bool) override {}
    void SetIntervalPrecision(std::int32_t) override {}
    void SetLength(std::uint64_t in_length) override { registeredLength = static_cast<std::int64_t>(in_length); }
    void SetName(const Ovrin::Support::ovrin_wstring&) override {}
    void SetParameterType(Ovrin::DSI::DSIParameterType in_type) override { registeredDirection = in_type; }
    void SetPrecision(std::int16_t in_precision) override { registeredPrecision = in_precision; }
    void SetScale(std::int16_t in_scale) override { registeredScale = in_scale; }
    void SetEncoding(Ovrin::Support::EncodingType) override {}
    void SetNullable(Ovrin::DSI::DSINullable) override {}
    void SetSQLType(std::int16_t in_sqlType) override { registeredSqlType = in_sqlType; }
    void SetUnnamed(bool) override {}
    void SetMetadata(Ovrin::Support::AutoPtr<Ovrin::Support::SqlTypeMetadata>) override {}
    void SetUnsigned(bool) override {}
    Ovrin::Support::SqlData* GetSqlDataForOutput() override { return nullptr; }
    bool IsPushedValue() override { return isPushed; }
    bool IsNull() override { return isNull; }
    bool IsInputDefaultValue() override { return isDefault; }
    void* GetInputData(std::uint32_t& out_length) override;
    Ovrin::Support::SqlData* GetInputSqlData() override { return m_holder.get(); }
    void SetCustomField(std::int16_t, Ovrin::Support::AutoPtr<Ovrin::Support::AttributeData>) override {}

private:
    std::int16_t m_sqlType;
    std::uint16_t m_number;
    Ovrin::Support::AutoPtr<Ovrin::Support::SqlTypeMetadata> m_metadata;
    std::optional<std::string> m_bytes;
    std::string m_text;
    std::unique_ptr<TextOnlyHolder> m_holder;
};

} // namespace OvrinTest
