#pragma once
// Rows of the server's loading answers as the accounts manager reads them, built from the
// values a test cares about; the cells nobody reads stay empty.

#include <QString>
#include <QStringList>

namespace orbiton::test {

// Clients answer (13 cells): id, parameter text, parent, names, type, user name, commission type.
inline QStringList clientRow(qint32 id, const QString &params, const QString &parent = "0", int type = 1,
                             int commType = 1, const QString &firstName = "Ann", const QString &username = "ann")
{
    QStringList row(13);
    row[0] = QString::number(id);
    row[1] = params;
    row[5] = parent;
    row[6] = firstName;
    row[7] = "B.";
    row[9] = "Smith";
    row[10] = QString::number(type);
    row[11] = username;
    row[12] = QString::number(commType);
    return row;
}

// Accounts answer (7 cells): client, account, type, demo flag, -, locked, margin account.
inline QStringList accountRow(qint32 client, qint32 account, const QString &locked = "0",
                              const QString &margin = "0")
{
    return {QString::number(client), QString::number(account), "1", "0", "", locked, margin};
}

// Open-positions answer (15 cells).
inline QStringList positionRow(qint32 client, qint32 account, qint32 ticket, const QString &side,
                               const QString &lots, qint32 symbol, const QString &price,
                               const QString &interest = "0", const QString &note = "")
{
    QStringList row(15);
    row[0] = QString::number(client);
    row[1] = QString::number(account);
    row[2] = QString::number(ticket);
    row[3] = "01/02/2026 10:00:00";
    row[4] = side;
    row[5] = lots;
    row[6] = QString::number(symbol);
    row[7] = price;
    row[13] = interest;
    row[14] = note;
    return row;
}

// Pending-orders answer: the ten cells read, then status and note as the server sends them.
inline QStringList orderRow(qint32 id, const QString &kind, int operation, qint32 symbol, const QString &price,
                            qint32 ticket = 0, const QString &sl = "-1", const QString &tp = "-1")
{
    return {QString::number(id), "01/02/2026 11:00:00", QString::number(operation), "0.5", QString::number(symbol),
            price, kind, QString::number(ticket), sl, tp, "0", ""};
}

} // namespace orbiton::test
