// A host's error reporter for tests: while alive, every library error report is recorded instead of
// shown. It clears GetLastError, as a host's logging easily would, so that tests can see the library
// give the failing call's error back.
#ifndef VYCLASS_TESTS_SUPPORT_REPORTCATCHER_H
#define VYCLASS_TESTS_SUPPORT_REPORTCATCHER_H

#include "system/report.h"

#include <string>
#include <vector>

namespace vytest {

struct Report {
    std::wstring text;
    std::wstring caption;
    HWND hOwner;
    DWORD dwError;          // as the report carried it
    DWORD dwErrorSeen;      // GetLastError when the reporter was called
};

class ReportCatcher {
public:
    ReportCatcher() { m_pfnFormer = vy_SetErrorReporter(&Bus, this); }
    ~ReportCatcher() { vy_SetErrorReporter(m_pfnFormer, nullptr); }
    ReportCatcher(const ReportCatcher&) = delete;
    ReportCatcher& operator=(const ReportCatcher&) = delete;

    size_t Count() const { return m_reports.size(); }
    const Report& Last() const { return m_reports.back(); }
    const std::vector<Report>& All() const { return m_reports; }

private:
    static void CALLBACK Bus(const VY_ERROR_REPORT* pReport, void* pContext)
    {
        DWORD dwSeen = ::GetLastError();
        static_cast<ReportCatcher*>(pContext)->m_reports.push_back(
            {pReport->pszText, pReport->pszCaption ? pReport->pszCaption : L"", pReport->hOwner, pReport->dwError,
             dwSeen});
        ::SetLastError(0);
    }

    VY_ERROR_REPORTER m_pfnFormer;
    std::vector<Report> m_reports;
};

}

#endif
