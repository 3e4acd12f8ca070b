#pragma once
// A broker data file made up for scale runs: one office, one user with one client and one
// account per user, symbol 1 the account currency and the others priced at random, and open
// positions spread over the symbols. A fixed seed makes the same sizes give the same file.

#include <QString>
#include <QStringList>

#include <optional>

namespace testsupport {

struct BrokerGenerateOptions
{
    int users = 10;
    int symbols = 10;
    int positions = 5; // per account
    int orders = 0;    // entry orders per account

    // From words such as "users=500"; nothing (error set) for an unknown or bad word.
    static std::optional<BrokerGenerateOptions> fromWords(const QStringList &words, QString &error);
};

QString generateBrokerData(const BrokerGenerateOptions &options);

} // namespace testsupport
