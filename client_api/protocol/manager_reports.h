#pragma once
// CManagerReports: asks the server for a back-office report (token 202) and hands its rows on.
// The report buffer "manage\manager_report.buf" in the data folder is emptied by every answer.

#include "client_api/protocol/report_layouts.h"
#include "client_api/protocol/request_core.h"
#include "platform/event.h"

#include <QString>
#include <QVariant>

namespace orbiton {

class CManagerReports : public RequestCore
{
public:
    static const QString ReportBufferFile; // "manage\manager_report.buf"

    // Has no effect a caller can see.
    void Disconnection() {}
    // Keeps the type and sends 202: the type as plain decimal text, then Params.
    void RequestReportFromServer(ManagerReportsTypeEnum ReportType, const QString &Params);
    ManagerReportsTypeEnum ReportType() const { return m_reportType; }

    // Layout texts; no operation fills them (the layouts are kept in report_layouts.h).
    QString ReportTitle() const { return {}; }
    QString ReportHeaders() const { return {}; }
    QString ReportTopTitle() const { return {}; }
    QString ReportButtomTitle() const { return {}; }
    QString ReportColAlligns() const { return {}; }

    // Keeps the node for the caller; SetAnyWay changes nothing.
    void SetAccountNode(const QVariant &vVal, bool SetAnyWay = false);
    QVariant AccountNode() const { return m_accountNode; }

    // --- results (qdc::IClientServer) ---
    // Empties the report buffer (creating manage/ when missing), then raises ReportDataReceived.
    void MultiRowsResultsreceived(qint16 CallerToken, bool NoRows, const qdc::ResultRows &DataArray,
                                  qint32 Results, qint16 Parameters) override;
    // True for 202 only.
    bool HasThisToken(qint16 vToken) override;

    platform::Event<bool /*NoRows*/, const qdc::ResultRows & /*Data*/> ReportDataReceived;

private:
    ManagerReportsTypeEnum m_reportType = ManagerReportsTypeEnum(0);
    QVariant m_accountNode;
};

} // namespace orbiton
