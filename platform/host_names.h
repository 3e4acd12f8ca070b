#pragma once
// Where the terminal may be told to connect: a host name or an IPv4 address, as text.

#include <QStringView>

namespace platform {

// 1 to 253 letters, digits, "." and "-", and nothing else: no blank, line break, ",", "&",
// ":", "_" or quote, so the text is also safe inside the server list file's fields.
bool isHostOrAddress(QStringView address);

} // namespace platform
