// Parameter sets of text values as the ODBC layer hands them to an executor, and the statuses it reports back.
#pragma once

#include "DSI/IParameterSet.h"
#include "PostgreSQLODBC/support/FakeParameterSource.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace OvrinTest
{
/// Sets of SQL_VARCHAR sources walked from before the first; the sources are owned here.
class TextParameterSets : public Ovrin::DSI::IParameterSetIter
{
public:
    class Set : public Ovrin::DSI::IParameterSet
    {
    public:
        void GetParamSources(std::vector<Ovrin::DSI::IParameterSource*>& out_sources) override
        {
            out_sources = sources;
        }
        std::uint16_t GetTotalNumParams() override { return static_cast<std::uint16_t>(sources.size()); }
        std::vector<Ovrin::DSI::IParameterSource*> sources;
    };

    /// in_sets sets of in_markers values each; value c of set s is "s.c" (both from 0).
    TextParameterSets(std::size_t in_sets, std::uint16_t in_markers)
    {
        m_sets.resize(in_sets);
        for (std::size_t s = 0; s < in_sets; ++s)
            for (std::uint16_t c = 0; c < in_markers; ++c)
            {
                m_sources.push_back(std::make_unique<FakeParameterSource>(
                    SQL_VARCHAR, static_cast<std::uint16_t>(c + 1), m_factory.CreateNewSqlTypeMetadata(SQL_VARCHAR)));
                m_sources.back()->SetBytes(std::to_string(s) + "." + std::to_string(c));
                m_sets[s].sources.push_back(m_sources.back().get());
            }
    }

    /// Back before the first set.
    void Rewind() { m_current = -1; }

    bool Next() override { return ++m_current < static_cast<std::int64_t>(m_sets.size()); }
    Ovrin::DSI::IParameterSet* GetParameterSet() override { return &m_sets[static_cast<std::size_t>(m_current)]; }
    std::uint64_t GetParameterSetIndex() override { return static_cast<std::uint64_t>(m_current); }
    std::uint64_t GetParameterSetCount() override { return m_sets.size(); }
    bool IsEmpty() override { return m_sets.empty(); }

private:
    Ovrin::Support::SqlTypeMetadataFactory m_factory{Ovrin::Support::ENC_UTF_8, Ovrin::Support::ENC_UTF_16LE};
    std::vector<std::unique_ptr<FakeParameterSource>> m_sources;
    std::vector<Set> m_sets;
    std::int64_t m_current = -1;
};

/// Statuses by set number (from 1; index 0 unused), all unused at first.
class ParameterSetStatuses : public Ovrin::DSI::IParameterSetStatusSet
{
public:
    explicit ParameterSetStatuses(std::size_t in_count) : values(in_count + 1, Ovrin::DSI::DSI_PARAMSET_UNUSED) {}
    Ovrin::DSI::DSIParamSetStatus GetStatus(std::uint64_t in_index) override { return values.at(in_index); }
    void SetStatus(std::uint64_t in_index, Ovrin::DSI::DSIParamSetStatus in_status) override
    {
        values.at(in_index) = in_status;
    }
    std::uint64_t GetStatusSetCount() const override { return values.size() - 1; }
    bool IsEmpty() override { return values.size() <= 1; }
    std::vector<Ovrin::DSI::DSIParamSetStatus> values;
};
} // namespace OvrinTest
