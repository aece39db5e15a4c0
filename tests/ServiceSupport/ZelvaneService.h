// The local test service (PostgreSQL 15 behind the test front) for the GoogleTest suites that need it: the one the
// CTest fixture started (ZELVANE_SERVICE_DIR), or else one started once for the test binary and stopped at its end.
#pragma once

#include <map>
#include <string>

namespace LibpqTest
{
class ZelvaneService
{
public:
    // The running service, or null when none is available; failureReason() then says why, with the service's log.
    static const ZelvaneService* instance();
    static const std::string& failureReason();

    // A value of service.env (ZELVANE_PORT, ZELVANE_PASSWORD, ...); "" when absent.
    std::string env(const std::string& key) const;
    // A file of the service's throwaway CA directory (ca.crt, ca.crl, ...).
    std::string certFile(const std::string& name) const;

    bool load(const std::string& directory);

private:
    std::map<std::string, std::string> m_env;
};
} // namespace LibpqTest

// Fails the current test when no service runs (it is built and started from this tree, so a missing service is
// never a reason to skip); `svc` names the service from then on.
#define REQUIRE_ZELVANE_SERVICE()                                                                                      \
    const LibpqTest::ZelvaneService* svc = LibpqTest::ZelvaneService::instance();                                      \
    if (svc == nullptr)                                                                                                \
    GTEST_FAIL() << "no test service: " << LibpqTest::ZelvaneService::failureReason()
