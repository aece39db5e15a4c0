// HandleLookup: how the C interface finds the object behind an application's handle, per handle class, and how a
// task reaches that object's diagnostics and start event.
#pragma once

#include "ODBC/Connection/Connection.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/Descriptor.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Task/EventHandlerHelper.h"
#include "Support/Assertions.h"

namespace Ovrin
{
namespace ODBC
{
/// Per handle class: Find (null for a handle the map does not hold, or without a driver), the invalid-handle
/// text, the object's diagnostics and the start event of a function on it.
template <typename T> struct HandleLookup;

template <> struct HandleLookup<Environment>
{
    static constexpr const char* INVALID_TEXT = "Invalid environment handle.";
    static Environment* Find(void* in_handle)
    {
        Driver* driver = Driver::GetDriverIfSet();
        return driver ? driver->GetEnvironment(in_handle) : nullptr;
    }
    static DiagManager& Diagnostics(Environment& in_object) { return in_object.GetDiagManager(); }
    static void Start(EventHandlerHelper& io_events, Environment& in_object)
    {
        io_events.StartEnvironmentFunction(in_object.GetDSIEnvironment());
    }
};

template <> struct HandleLookup<Connection>
{
    static constexpr const char* INVALID_TEXT = "Invalid connection handle.";
    static Connection* Find(void* in_handle)
    {
        Driver* driver = Driver::GetDriverIfSet();
        return driver ? driver->GetConnectionMap().MapHandle(in_handle) : nullptr;
    }
    static DiagManager& Diagnostics(Connection& in_object) { return in_object.GetDiagManager(); }
    static void Start(EventHandlerHelper& io_events, Connection& in_object)
    {
        io_events.StartConnectionFunction(in_object.GetDSIConnection());
    }
};

template <> struct HandleLookup<Statement>
{
    static constexpr const char* INVALID_TEXT = "Invalid statement handle.";
    static Statement* Find(void* in_handle)
    {
        Driver* driver = Driver::GetDriverIfSet();
        return driver ? driver->GetStatementMap().MapHandle(in_handle) : nullptr;
    }
    static DiagManager& Diagnostics(Statement& in_object) { return in_object.GetDiagManager(); }
    static void Start(EventHandlerHelper& io_events, Statement& in_object)
    {
        io_events.StartStatementFunction(in_object.GetDSIStatement());
    }
};

/// Implementation descriptors first, then explicitly allocated application descriptors.
template <> struct HandleLookup<Descriptor>
{
    static constexpr const char* INVALID_TEXT = "Invalid descriptor handle.";
    static Descriptor* Find(void* in_handle)
    {
        Driver* driver = Driver::GetDriverIfSet();
        if (!driver)
            return nullptr;
        if (Descriptor* descriptor = driver->GetImplDescriptor(in_handle))
            return descriptor;
        return driver->GetAppDescriptor(in_handle);
    }
    static DiagManager& Diagnostics(Descriptor& in_object) { return in_object.GetDiagManager(); }
    /// A descriptor's functions are connection functions of its parent.
    static void Start(EventHandlerHelper& io_events, Descriptor& in_object)
    {
        Connection* connection = in_object.GetParentConnection();
        OVRIN_ASSERT(connection);
        io_events.StartConnectionFunction(connection->GetDSIConnection());
    }
};
} // namespace ODBC
} // namespace Ovrin
