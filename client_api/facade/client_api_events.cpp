#include "client_api/facade/client_api.h"

namespace orbiton {

void COrbitonClientAPI::connectPublicEvents() {}

} // namespace orbiton
