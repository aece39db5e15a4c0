// VUDClient: prepared statements, the rendering of parameters and their descriptions, pushed parameter data.
#include "PostgreSQLODBC/API/VUDClient.h"

#include "PostgreSQLODBC/API/Internal/VUDClientErrors.h"

#include "DSI/IParameterManager.h"
#include "DSI/IParameterSource.h"
#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDConnectKeywords.h"
#include "PostgreSQLODBC/API/VUDError.h"
#include "PostgreSQLODBC/API/VUDParameterTypes.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/DSCharBaseDataType.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/SQLState.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"

#include <array>
#include <limits>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Internal::ThrowFromError;
using Support::CriticalSectionLock;
using Support::ErrorException;
using Support::MakeMessageParams;
using Support::ovrin_wstring;

namespace
{
/// The message of a parameter bound to its default value, which cannot be sent.
const char* const DEFAULT_PARAMETER_MESSAGE = "Default parameter is not supported.";

/// An empty text for value pointers of empty values.
const char* const EMPTY_TEXT = "";

/// The entry at the position, 0 when the list is shorter.
Oid TypeAt(const std::vector<Oid>& in_types, std::size_t in_position)
{
    return in_position < in_types.size() ? in_types[in_position] : 0;
}

/// The local type name of the source's data, for "VUDUnknownType".
ovrin_wstring SourceTypeName(DSI::IParameterSource& in_source)
{
    Support::SqlData* data = in_source.GetInputSqlData();
    if (data != nullptr && data->GetMetadata() != nullptr)
        return data->GetMetadata()->GetLocalTypeName();
    Support::SqlTypeMetadata* metadata = in_source.GetMetadata();
    return metadata != nullptr ? metadata->GetLocalTypeName() : ovrin_wstring();
}

/// A value sent as text goes as a C string, and the server's text types cannot hold a zero byte. Zero bytes that only
/// end the value are its terminator and padding (a length that counts the terminator, a buffer filled with zeros up
/// to its length): the value is the text before them. A zero byte with any other byte after it is refused whole,
/// never cut.
void EndAtTerminator(std::string& io_text, DSI::IParameterSource& in_source)
{
    const std::size_t zero = io_text.find('\0');
    if (std::string::npos == zero)
        return;
    if (std::string::npos == io_text.find_first_not_of('\0', zero))
    {
        io_text.resize(zero);
        return;
    }
    OVRIN_THROW(ErrorException(
        Support::SQLState(VUD_CHARACTER_NOT_IN_REPERTOIRE_STATE), VUD_ERROR, Msg::PostgreSQLODBC::VUDParameterZeroByte,
        MakeMessageParams(Msg::PostgreSQLODBC::VUDParameterZeroByte,
                          ovrin_wstring::CreateFromUTF8(std::to_string(in_source.GetParameterNumber())))));
}

[[noreturn]] void ThrowUnknownType(DSI::IParameterSource& in_source, std::size_t in_position)
{
    OVRIN_THROW(ErrorException(Support::DIAG_GENERAL_ERROR, VUD_ERROR, Msg::PostgreSQLODBC::VUDUnknownType,
                               MakeMessageParams(Msg::PostgreSQLODBC::VUDUnknownType, SourceTypeName(in_source),
                                                 ovrin_wstring::CreateFromUTF8(std::to_string(in_position + 1)))));
}

/// The current text of a text-rendered source: a character-backed value, brought up to date first.
std::string_view RenderedText(DSI::IParameterSource& in_source, std::size_t in_position)
{
    DSCharBaseDataType* holder = dynamic_cast<DSCharBaseDataType*>(in_source.GetInputSqlData());
    if (holder == nullptr)
        ThrowUnknownType(in_source, in_position);
    holder->RefreshCharBuffer();
    if (holder->GetCharBuffer() == nullptr)
        return std::string_view();
    return std::string_view(holder->GetCharBuffer(), holder->GetCharBufferLength());
}

const char HEX_DIGITS[] = "0123456789ABCDEF";
} // namespace

void VUDClient::TakeProcedureTypes()
{
    m_executionProcTypes.clear();
    m_executionProcTypes.swap(m_paramTypeVector);
}

void VUDClient::ConvertParamSourcesToPostgreSQLParams(std::vector<DSI::IParameterSource*>& in_params,
                                                      std::uint16_t in_start, const std::vector<Oid>& in_typeHints,
                                                      std::int32_t in_executionNumber, std::uint64_t in_parameterSet)
{
    // The pieces this execution pushed for this set, by parameter number; those of its other sets and of other
    // executions stay.
    std::map<std::uint16_t, PushedParamData> pushed;
    {
        CriticalSectionLock lock(m_lock);
        auto it = m_pushedParams.lower_bound(PushedParamKey(in_executionNumber, in_parameterSet, 0));
        while (it != m_pushedParams.end() && std::get<0>(it->first) == in_executionNumber &&
               std::get<1>(it->first) == in_parameterSet)
        {
            pushed[std::get<2>(it->first)] = std::move(it->second);
            it = m_pushedParams.erase(it);
        }
    }
    for (std::size_t index = 0; index < in_params.size(); ++index)
    {
        DSI::IParameterSource& source = *in_params[index];
        const std::size_t i = static_cast<std::uint16_t>(in_start + index);
        // The send path sized every array for its statement (ResetParamArrays): no position past them is written.
        OVRIN_ASSERT(i < m_paramValues.size() && i < m_paramValueStorage.size() && i < m_paramFormats.size() &&
                     i < m_paramLengths.size());
        m_paramFormats[i] = 0;
        m_paramLengths[i] = 0;
        if (source.IsInputDefaultValue())
        {
            const VUDError error(ovrin_wstring::CreateFromUTF8(DEFAULT_PARAMETER_MESSAGE), std::string(), CONNECTION_OK,
                                 std::string(), false);
            ThrowFromError(Msg::PostgreSQLODBC::VUDExecuteError, error);
        }
        if (source.IsNull())
        {
            m_paramValues[i] = nullptr;
            continue;
        }
        const VUDParamSqlType* type = VUDParameterTypes::FindSqlType(source.GetSqlType());
        if (type == nullptr)
            ThrowUnknownType(source, i);
        std::string& storage = m_paramValueStorage[i];
        const PushedParamData* piece = nullptr;
        if (source.IsPushedValue())
        {
            static const PushedParamData s_noData;
            // Keyed as the executor pushed them: by the source's own number, which is not its position when
            // output parameters come before it or the set is one of several in one statement.
            const auto found = pushed.find(source.GetParameterNumber());
            piece = found != pushed.end() ? &found->second : &s_noData;
            if (piece->m_isNull)
            {
                m_paramValues[i] = nullptr;
                continue;
            }
        }
        // The input bytes of the raw kinds: pushed pieces, or the source's buffer (null: no data).
        const auto rawInput = [&](std::uint32_t& out_length) -> const unsigned char*
        {
            if (piece != nullptr)
            {
                out_length = piece->m_length;
                return piece->m_rawData.data();
            }
            out_length = 0;
            return static_cast<const unsigned char*>(source.GetInputData(out_length));
        };
        const auto textInput = [&]() -> std::string_view
        {
            if (piece != nullptr)
                return std::string_view(piece->m_textData.data(), piece->m_textData.size());
            return RenderedText(source, i);
        };
        switch (type->rendering)
        {
        case VUDParamRendering::TEXT:
        {
            const std::string_view text = textInput();
            storage.assign(text.data(), text.size());
            break;
        }
        case VUDParamRendering::CHARACTER:
        {
            std::uint32_t length = 0;
            const unsigned char* bytes = rawInput(length);
            if (bytes == nullptr)
                storage.clear();
            else
                storage.assign(reinterpret_cast<const char*>(bytes), length);
            break;
        }
        case VUDParamRendering::BIT:
        {
            std::uint32_t length = 0;
            const unsigned char* bytes = rawInput(length);
            if (bytes == nullptr || (piece != nullptr && length == 0))
            {
                m_paramValues[i] = nullptr;
                continue;
            }
            storage.assign(1, bytes[0] != 0 ? '1' : '0');
            break;
        }
        case VUDParamRendering::BINARY:
        {
            std::uint32_t length = 0;
            const unsigned char* bytes = rawInput(length);
            if (bytes == nullptr)
                length = 0;
            if (VUDParameterTypes::IsHexBinaryHint(TypeAt(in_typeHints, i)) ||
                VUDParameterTypes::IsHexBinaryHint(TypeAt(m_executionProcTypes, i)))
            {
                storage.resize(2 * static_cast<std::size_t>(length));
                for (std::uint32_t b = 0; b < length; ++b)
                {
                    storage[2 * b] = HEX_DIGITS[bytes[b] >> 4];
                    storage[2 * b + 1] = HEX_DIGITS[bytes[b] & 0x0F];
                }
            }
            else
            {
                if (bytes == nullptr)
                    storage.clear();
                else
                    storage.assign(reinterpret_cast<const char*>(bytes), length);
                m_paramFormats[i] = 1;
                m_paramLengths[i] = static_cast<int>(length);
            }
            break;
        }
        case VUDParamRendering::DATE:
        case VUDParamRendering::TIME:
        case VUDParamRendering::TIMESTAMP:
        {
            const std::string_view text = textInput();
            storage = VUDParameterTypes::RenderDateTime(type->rendering, text.data(), text.size());
            break;
        }
        }
        if (0 == m_paramFormats[i])
            EndAtTerminator(storage, source);
        m_paramValues[i] = storage.empty() ? EMPTY_TEXT : storage.c_str();
    }
}

void VUDClient::ResetParamArrays(std::size_t in_count, const char* in_value, Oid in_type)
{
    // Each string keeps its room: a statement executed again with values of the same size reallocates none.
    m_paramValueStorage.resize(in_count);
    for (std::string& storage : m_paramValueStorage)
        storage.clear();
    m_paramValues.assign(in_count, in_value);
    m_paramTypes.assign(in_count, in_type);
    m_paramFormats.assign(in_count, 0);
    m_paramLengths.assign(in_count, 0);
}

void VUDClient::ConvertSQLTypesToOIDs(std::vector<DSI::IParameterSource*>& in_params, std::uint16_t in_start,
                                      const std::vector<Oid>& in_typeHints, const std::vector<Oid>& in_describedTypes)
{
    // A prepared statement's parameters have the types the server gave them: a character value bound to an integer
    // parameter is read as an integer, as it is when the statement runs prepared on the server.
    const bool described = !in_params.empty() && in_describedTypes.size() == in_params.size();
    for (std::size_t index = 0; index < in_params.size(); ++index)
    {
        const std::size_t i = static_cast<std::uint16_t>(in_start + index);
        OVRIN_ASSERT(i < m_paramTypes.size());
        if (described)
        {
            m_paramTypes[i] = in_describedTypes[index];
            continue;
        }
        DSI::IParameterSource& source = *in_params[index];
        // A NULL given at execution time is a NULL too: its value pointer is null.
        const bool isNull = source.IsNull() || (source.IsPushedValue() && m_paramValues[i] == nullptr);
        m_paramTypes[i] = isNull ? 0
                                 : VUDParameterTypes::DeclaredOid(source.GetSqlType(), TypeAt(in_typeHints, i),
                                                                  TypeAt(m_executionProcTypes, i));
    }
}

VUDResultSetPtr VUDClient::Prepare(const std::string& in_sql, std::vector<DSI::IParameterSource*>* in_params,
                                   const std::string& in_name, std::int32_t in_executionNumber)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatusInExchange();
    if (in_params != nullptr)
    {
        if (!m_reusePreparedResults)
        {
            ForgetResults();
            m_currentResult.Reset(
                PQprepare(m_conn, in_name.c_str(), in_sql.c_str(), static_cast<int>(in_params->size()), nullptr));
            if (m_currentResult.Get() == nullptr)
                ThrowFromError(Msg::PostgreSQLODBC::VUDPrepareError, VUDError(m_conn, false));
            CheckForErrorResult();
        }
        return VUDResultSetPtr();
    }
    if (m_reusePreparedResults)
        return VUDResultSetSeam::Create(*this, m_describedResult.Get(), m_log, true, IsODBC3(), in_executionNumber,
                                        m_maxRows);
    ForgetResults();
    // The Parse and its Describe in one message group: the server's refusal of the text is the first result, as a
    // prepare's was; otherwise it is the description, and the group's end follows.
    if (PQsendPrepareAndDescribe(m_conn, in_name.c_str(), in_sql.c_str(), 0, nullptr) == 0)
        ThrowFromError(Msg::PostgreSQLODBC::VUDPrepareError, VUDError(m_conn, false));
    m_currentResult.Reset(PQgetResult(m_conn));
    if (m_currentResult.Get() == nullptr)
        ThrowFromError(Msg::PostgreSQLODBC::VUDPrepareError, VUDError(m_conn, false));
    CheckForErrorResult();
    while (pg_result* rest = PQgetResult(m_conn))
        PQclear(rest);
    if (PQresultStatus(m_currentResult.Get()) != RESULT_COMMAND_OK)
        ThrowFromError(Msg::PostgreSQLODBC::VUDPrepareError, VUDError(m_conn, false));
    // The description is the current result while its result set is made (which checks it), then the held one: it
    // outlives the next command's results.
    VUDResultSetPtr description =
        VUDResultSetSeam::Create(*this, m_currentResult.Get(), m_log, true, IsODBC3(), in_executionNumber, m_maxRows);
    m_describedResult.Reset(m_currentResult.Release());
    return description;
}

void VUDClient::ExecutePrepared(std::vector<DSI::IParameterSource*>& in_params, const std::string& in_name,
                                std::int32_t in_executionNumber, const std::vector<Oid>& in_typeHints,
                                std::uint64_t in_parameterSet)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatusInExchange();
    ForgetResults();
    m_reusePreparedResults = false;
    TakeProcedureTypes();
    const bool withParams = !in_params.empty();
    if (withParams)
    {
        ResetParamArrays(in_params.size(), nullptr, 0);
        ConvertParamSourcesToPostgreSQLParams(in_params, 0, in_typeHints, in_executionNumber, in_parameterSet);
    }
    if (PQsendQueryPrepared(m_conn, in_name.c_str(), static_cast<int>(in_params.size()),
                            withParams ? m_paramValues.data() : nullptr, withParams ? m_paramLengths.data() : nullptr,
                            withParams ? m_paramFormats.data() : nullptr, 0) == 0)
        ThrowExecuteError();
    ApplySingleRowMode();
}

void VUDClient::ExecutePrepared(std::vector<std::string>& in_textParams, const std::string& in_name,
                                std::int32_t in_executionNumber)
{
    SendTextArguments(nullptr, in_textParams, in_name, in_executionNumber);
}

void VUDClient::PrepareAndExecute(const std::string& in_sql, std::vector<std::string>& in_textParams,
                                  const std::string& in_name, std::int32_t in_executionNumber)
{
    SendTextArguments(in_sql.c_str(), in_textParams, in_name, in_executionNumber);
}

void VUDClient::SendTextArguments(const char* in_sql, std::vector<std::string>& in_textParams,
                                  const std::string& in_name, std::int32_t in_executionNumber)
{
    CheckForValidExecutionNumber(in_executionNumber);
    CriticalSectionLock exchange(m_exchangeLock);
    CheckConnectionStatusInExchange();
    ForgetResults();
    m_reusePreparedResults = false;
    TakeProcedureTypes();
    static const char* const s_twoBackslashes = "\\\\";
    std::vector<const char*> values;
    std::vector<int> formats(in_textParams.size(), 0);
    values.reserve(in_textParams.size());
    for (const std::string& argument : in_textParams)
        values.push_back(argument == "\\" ? s_twoBackslashes : argument.c_str());
    const bool withParams = !in_textParams.empty();
    const int count = static_cast<int>(in_textParams.size());
    const char* const* sentValues = withParams ? values.data() : nullptr;
    const int* sentFormats = withParams ? formats.data() : nullptr;
    // A first execution asks for no description of the statement: the portal's, which comes with the rows, is
    // the result's.
    const int sent = in_sql != nullptr
                         ? PQsendPrepareAndExecute(m_conn, in_name.c_str(), in_sql, count, nullptr, sentValues, nullptr,
                                                   sentFormats, 0)
                         : PQsendQueryPrepared(m_conn, in_name.c_str(), count, sentValues, nullptr, sentFormats, 0);
    if (sent == 0)
        ThrowExecuteError();
    ApplySingleRowMode();
}

std::uint32_t VUDClient::GetPreparedStatementResets() const
{
    CriticalSectionLock exchange(m_exchangeLock);
    return PQpreparedStatementResets(m_conn) + m_lostPreparedStatements.load();
}

bool VUDClient::IsMissingPreparedStatement(const Support::ErrorException& in_error)
{
    return in_error.HasCustomState() &&
           in_error.GetCustomState() == Support::SQLState(VUD_INVALID_STATEMENT_NAME_STATE);
}

void VUDClient::AddPreparedStatement(const std::string& in_name)
{
    const std::uint32_t resets = GetPreparedStatementResets();
    CriticalSectionLock lock(m_lock);
    m_preparedStatements[in_name] = resets;
}

void VUDClient::NotePrepareSent(const std::string& in_name)
{
    CriticalSectionLock lock(m_lock);
    m_preparedStatements[in_name] = std::nullopt;
}

std::set<std::string> VUDClient::GetPreparedStatements() const
{
    const std::uint32_t resets = GetPreparedStatementResets();
    CriticalSectionLock lock(m_lock);
    std::set<std::string> names;
    for (const auto& [name, preparedAt] : m_preparedStatements)
        if (preparedAt == resets)
            names.insert(names.end(), name);
    return names;
}

bool VUDClient::IsPreparedBeforeReset(const std::string& in_name) const
{
    const std::uint32_t resets = GetPreparedStatementResets();
    CriticalSectionLock lock(m_lock);
    const auto found = m_preparedStatements.find(in_name);
    return found != m_preparedStatements.end() && found->second != resets;
}

void VUDClient::SetParamTypeVector(const std::vector<Oid>& in_oids, const std::vector<std::uint16_t>& in_indices)
{
    std::vector<Oid> types;
    types.reserve(in_indices.size());
    for (std::uint16_t index : in_indices)
    {
        OVRIN_ASSERT(index < in_oids.size());
        types.push_back(in_oids[index]);
    }
    m_paramTypeVector.swap(types);
}

void VUDClient::PopulateParameters(DSI::IParameterManager* in_manager, VUDResultSet* in_description,
                                   std::vector<DSI::DSIParameterType> in_directions, std::vector<Oid> in_oids,
                                   std::vector<std::uint16_t> in_indices)
{
    CheckConnectionStatus();
    const bool withDirections = !in_directions.empty();
    const int count =
        withDirections ? static_cast<int>(in_indices.size()) : VUDResultSetSeam::GetInputParamNum(*in_description);
    for (int k = 1; k <= count; ++k)
    {
        DSI::IParameterSource* parameter = in_manager->RegisterParameter(static_cast<std::uint16_t>(k));
        Oid oid = 0;
        if (withDirections)
        {
            const std::uint16_t j = in_indices[static_cast<std::size_t>(k - 1)];
            OVRIN_ASSERT(j < in_directions.size() && j < in_oids.size());
            parameter->SetParameterType(in_directions[j]);
            oid = in_oids[j];
        }
        else
            oid = VUDResultSetSeam::GetParamOid(*in_description, k - 1);
        const VUDParamDescription description = VUDParameterTypes::DescribeOid(oid, m_settings);
        parameter->SetSQLType(description.sqlType);
        if (description.length >= 0)
            parameter->SetLength(static_cast<std::uint64_t>(description.length));
        if (description.precision >= 0)
            parameter->SetPrecision(description.precision);
        if (description.scale >= 0)
            parameter->SetScale(description.scale);
    }
}

void VUDClient::SetPushParamData(std::int32_t in_executionNumber, std::uint64_t in_parameterSet,
                                 DSI::IParameterSource* in_source)
{
    const std::uint16_t number = in_source->GetParameterNumber();
    const VUDParamSqlType* type = VUDParameterTypes::FindSqlType(in_source->GetSqlType());
    if (type == nullptr)
        ThrowUnknownType(*in_source, number > 0 ? number - 1u : 0u);
    CriticalSectionLock lock(m_lock);
    PushedParamData& data = m_pushedParams[PushedParamKey(in_executionNumber, in_parameterSet, number)];
    // SQL_NULL_DATA comes as the value's only piece: the parameter is sent as NULL, not as an empty value.
    if (in_source->IsNull())
    {
        data.m_isNull = true;
        return;
    }
    switch (type->rendering)
    {
    case VUDParamRendering::TEXT:
    case VUDParamRendering::DATE:
    case VUDParamRendering::TIME:
    case VUDParamRendering::TIMESTAMP:
    {
        const std::string_view text = RenderedText(*in_source, number > 0 ? number - 1u : 0u);
        data.m_textData.insert(data.m_textData.end(), text.begin(), text.end());
        data.m_length = static_cast<std::uint32_t>(text.size());
        break;
    }
    case VUDParamRendering::CHARACTER:
    case VUDParamRendering::BIT:
    case VUDParamRendering::BINARY:
    {
        std::uint32_t length = 0;
        const unsigned char* bytes = static_cast<const unsigned char*>(in_source->GetInputData(length));
        if (bytes != nullptr)
        {
            data.m_rawData.insert(data.m_rawData.end(), bytes, bytes + length);
            data.m_length += length;
        }
        break;
    }
    }
}

void VUDClient::DiscardPushedParamData(std::int32_t in_executionNumber)
{
    CriticalSectionLock lock(m_lock);
    const PushedParamKey last(in_executionNumber, std::numeric_limits<std::uint64_t>::max(),
                              std::numeric_limits<std::uint16_t>::max());
    m_pushedParams.erase(m_pushedParams.lower_bound(PushedParamKey(in_executionNumber, 0, 0)),
                         m_pushedParams.upper_bound(last));
}

void VUDClient::UpdateColumnMetadata(std::uint32_t, std::int32_t, DSI::DSIColumnMetadata&) {}
} // namespace PostgreSQLODBC
} // namespace Ovrin
