// ImplParamDescriptor: the implementation parameter descriptor: one record per parameter marker, filled by the
// application or described by the driver (automatic population), the driver's description of the prepared
// parameters, and the bridge through which the driver sees parameters before an execution.
#pragma once

#include "DSI/IParameterManager.h"
#include "ODBC/Descriptor/Descriptor.h"
#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IQueryExecutor;
}

namespace ODBC
{
class AutoPopulateParamSource;
class ExecuteParamSource;

/// Every public operation holds the statement's lock (recursive); the driver's callbacks come back on the thread
/// that called PopulateParameters or UpdateParameters.
class ImplParamDescriptor : public Descriptor, public DSI::IParameterManager, public DSI::IParameterModifier
{
public:
    enum CallbackState : std::int32_t
    {
        NOT_IN_POPULATE_OR_UPDATE_PARAMETERS = 0,
        IN_POPULATE_PARAMETERS = 1,
        IN_UPDATE_PARAMETERS = 2
    };

    /// The lock and connection are the statement's; the ODBC version of reads is that of the diagnostics.
    ImplParamDescriptor(Support::IMessageSource* in_messageSource, Support::ILogger* in_logger,
                        Support::CriticalSection& in_statementLock, Connection* in_connection);
    ~ImplParamDescriptor() override;

    void GetField(Support::IWarningListener* in_listener, unsigned short in_recNumber, short in_fieldId,
                  void* out_value, int in_bufferLength, int* out_stringLength, bool in_lengthsInChars) const override;
    void SetField(unsigned short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength) override;
    bool DynamicHasRecord(unsigned short in_recNumber) const override;
    void DropRecord(unsigned short in_recNumber) override;
    void SetDescField(unsigned short in_recNumber, short in_fieldId, void* in_value, int in_bufferLength) override;
    void CopyDesc(const Descriptor* in_source) override;
    void GetRecord(Support::IWarningListener* in_listener, unsigned short in_recNumber, wchar_t* out_name,
                   short in_bufferLength, short* out_stringLength, short* out_type, short* out_subType,
                   long* out_length, short* out_precision, short* out_scale, short* out_nullable) const override;
    void SetRecord(unsigned short in_recNumber, short in_type, short in_subType, long in_length, short in_precision,
                   short in_scale, void* in_data, long* in_stringLength, long* in_indicator) override;
    /// The fields only the system sets: HY091 "ReadOnlyDescField".
    void RejectReadOnlyField(short in_fieldId) const override;
    bool IsSupportedHeaderField(short in_fieldId) const override;

    /// Parameter n (from 1) described by the driver during DescribeParameters or PopulateParameters; the same
    /// source for repeated calls, still the descriptor's.
    DSI::IParameterSource* RegisterParameter(std::uint16_t in_number) override;

    /// Parameter n during UpdateParameters; null beyond the parameter count.
    DSI::IParameterSource* GetParameter(std::uint16_t in_number) override;

    /// The record, created (and the count raised to it) when missing.
    ImplParamDescriptorRecord* FindOrCreateRecord(unsigned short in_recNumber);

    /// The record or the default record; beyond the records 07009 "InvalidDescIndex".
    const ImplParamDescriptorRecord* GetRecordOrDefault(unsigned short in_recNumber) const;

    /// The record, which must exist.
    ImplParamDescriptorRecord* GetRecord(unsigned short in_recNumber) const;

    /// 07002 "DescRecNotSeq" unless records 1 to n exist within the count; then each is checked for consistency.
    void CheckSequentialRecordsAndConsistency(unsigned short in_numParams);

    /// A source at execution over record n (which must exist); the caller owns it.
    std::unique_ptr<ExecuteParamSource> MakeNewExecuteParamSource(unsigned short in_recNumber, bool in_isInput);

    /// SQLPrepare: the driver describes the executor's parameters; its description replaces the last prepare's
    /// and is what SQLDescribeParam answers. A parameter the driver leaves out has none. The records stay as they
    /// are. A failure of the driver leaves no description.
    void DescribeParameters(DSI::IQueryExecutor& in_executor);

    /// SQLPrepare with automatic population: DescribeParameters (when there are parameters), where every parameter
    /// must be described ("NotAllParamsPopulated" names the first missing one); then every record the application did
    /// not set gives way to the description (records beyond the parameters are dropped), and the records it set stay as
    /// it set them, whatever came first, the binding or the prepare.
    void PopulateParameters(DSI::IQueryExecutor& in_executor);

    /// A text executed directly: no description.
    void ForgetDescription() { m_described.clear(); }

    /// What SQLDescribeParam answers for parameter n (from 1): the driver's description of the last prepare, or,
    /// for a parameter it did not describe, the record (GetRecordOrDefault: 07009 beyond the records).
    const ImplParamDescriptorRecord& GetDescribedRecord(unsigned short in_recNumber) const;

    /// A field of GetDescribedRecord(n), written as GetField writes a record field.
    void GetDescribedField(unsigned short in_recNumber, short in_fieldId, void* out_value) const;

    /// Lets the driver see and change the parameters before an execution, when a binding changed.
    void UpdateParameters(DSI::IQueryExecutor& in_executor, unsigned short in_numParams);

    CallbackState GetCallbackState() const { return m_callbackState; }
    std::uint16_t GetCount() const { return m_header.m_count; }

private:
    /// A SQL_DESC_CONCISE_TYPE just read (at io_value, when not null) as the application's ODBC version names it;
    /// other fields unchanged.
    void AdaptConciseType(short in_fieldId, void* io_value) const;
    /// Whether a field is a driver-defined field of the record in slot n.
    bool IsCustomField(unsigned short in_recNumber, short in_fieldId) const;
    /// Ends a population or update: the state at rest, no sources.
    void EndCallbacks();
    /// Runs a population or update in the given state; the body first calls StartSources. The callbacks end whether
    /// it returns or throws.
    template <typename Body> void RunCallbacks(CallbackState in_state, Body&& in_body);
    /// One empty source slot for each of n parameters.
    void StartSources(std::uint16_t in_numParameters);
    /// Checks record n (which must exist) against its own metadata.
    void CheckRecordConsistency(unsigned short in_recNumber);
    /// The description of the executor's parameters into m_described; with in_everyParameter a parameter the
    /// driver leaves out is "NotAllParamsPopulated". A failure leaves none.
    void Describe(DSI::IQueryExecutor& in_executor, bool in_everyParameter);

    std::vector<std::unique_ptr<ImplParamDescriptorRecord>> m_records; // index = record number; slot 0 stays empty;
                                                                       // empty until a record is made
    // Answers reads of fields without a record; made at the first such read, in the ODBC version the descriptor had
    // when it was made.
    mutable std::optional<ImplParamDescriptorRecord> m_defaultRecord;
    // The driver's description at the last prepare, index = parameter number (slot 0 and the parameters it left out
    // empty); empty when there is none.
    std::vector<std::unique_ptr<ImplParamDescriptorRecord>> m_described;
    const unsigned int m_defaultRecordVersion;
    std::vector<std::unique_ptr<AutoPopulateParamSource>> m_sources; // one per parameter while the driver runs
    CallbackState m_callbackState;
    std::uint16_t m_numParameters;
};
} // namespace ODBC
} // namespace Ovrin
