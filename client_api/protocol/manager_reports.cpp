/*
 * Requests a back-office report and passes each multi-row answer on. The request keeps the report
 * type for ReportType. The answer handler empties the local report buffer, creating its folder
 * when missing, before handing the rows to ReportDataReceived. HasThisToken claims only the report
 * token.
 */
#include "client_api/protocol/manager_reports.h"

#include "client_api/protocol/request_parameters.h"
#include "platform/file_names.h"
#include "trading/infrastructure/file_process.h"
#include "trading/infrastructure/tokens_enum.h"

#include <QDir>
#include <QFileInfo>

namespace orbiton {

const QString CManagerReports::ReportBufferFile = QStringLiteral("manage\\manager_report.buf");

void CManagerReports::RequestReportFromServer(ManagerReportsTypeEnum ReportType, const QString &Params)
{
    m_reportType = ReportType;
    // The type goes first as a plain number, followed by the caller's parameter text.
    Request(kestro::GET_REPORT_TOKEN, RequestParameters().plain(ReportType).text(Params));
}

void CManagerReports::SetAccountNode(const QVariant &vVal, bool SetAnyWay)
{
    Q_UNUSED(SetAnyWay);
    m_accountNode = vVal;
}

void CManagerReports::MultiRowsResultsreceived(qint16 CallerToken, bool NoRows, const qdc::ResultRows &DataArray,
                                               qint32 Results, qint16 Parameters)
{
    Q_UNUSED(CallerToken);
    Q_UNUSED(Results);
    Q_UNUSED(Parameters);
    // The file class creates no folder, and a failed write here would drop the session.
    const QString path = platform::localFilePath(ReportBufferFile);
    // mkpath also succeeds when the folder already exists.
    QDir().mkpath(QFileInfo(path).absolutePath());
    kestro::CFileProcess().ClearFile(ReportBufferFile);
    // The buffer is emptied before raising, so listeners find it empty.
    ReportDataReceived.raise(NoRows, DataArray);
}

bool CManagerReports::HasThisToken(qint16 vToken)
{
    return vToken == kestro::GET_REPORT_TOKEN;
}

} // namespace orbiton
