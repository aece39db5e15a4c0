// The tracing interfaces: a tracer provider hands out tracers, a tracer opens spans.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace tamsel
{
namespace components
{
namespace tracing
{
using Attributes = std::map<std::string, std::string>;

enum class SpanKind : int32_t
{
    INTERNAL = 0,
    CLIENT = 1, // what the service clients pass
    SERVER = 2,
};

enum class TraceSpanStatus : int32_t
{
    UNSET = 0,
    OK = 1,
    ERROR = 2,
};

class TraceSpan
{
public:
    explicit TraceSpan(std::string name) : m_name(std::move(name)) {}
    virtual ~TraceSpan();

    virtual void emitEvent(std::string name, const Attributes& attributes) = 0;
    virtual void setAttribute(std::string key, std::string value) = 0;
    virtual void setStatus(TraceSpanStatus status) = 0;
    virtual void end() = 0;

    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
};

class Tracer
{
public:
    virtual ~Tracer();
    virtual std::shared_ptr<TraceSpan> CreateSpan(std::string name, const Attributes& attributes,
                                                  SpanKind spanKind) = 0;
};

class TracerProvider
{
public:
    virtual ~TracerProvider();
    virtual std::shared_ptr<Tracer> GetTracer(std::string scope, const Attributes& attributes) = 0;
};
} // namespace tracing
} // namespace components
} // namespace tamsel
